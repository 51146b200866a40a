// The app's bridge for its own activity pages, run at the start of every page load. Commands
// reach the app as main-frame navigations to "jsbridge://<command>?<percent-encoded JSON>".
(function () {
  if (window.ZentiqBridge) {
    return;
  }
  window.ZentiqBridge = {
    // data: {"url", "title", "desc", "img"}; the share button of the page's bar then shares it.
    weixinShare: function (data) {
      window.location.href = "jsbridge://weixinShare?" + encodeURIComponent(JSON.stringify(data || {}));
    }
  };
})();
