#pragma once
// What the process tests of the seat and order roads share: waiting for texts, finding views in
// the driver's tree, and choosing two seats on the seat map as a user would.
#include "../cinema/AppProcess.h"

#include <functional>
#include <map>

namespace apptest {

class SeatProcess : public AppProcess {
protected:
    static void collect(const Json& view, const std::function<bool(const Json&)>& pick, std::vector<Json>& out)
    {
        if (pick(view))
            out.push_back(view);
        for (const auto& s : view.value("subviews", Json::array()))
            collect(s, pick, out);
    }
    std::vector<Json> all(const std::function<bool(const Json&)>& pick)
    {
        std::vector<Json> out;
        const Json answer = ask({ { "tree", true } });
        for (const auto& w : answer.value("tree", Json::array()))
            collect(w, pick, out);
        return out;
    }
    std::vector<Json> all(const std::string& cls)
    {
        return all([&](const Json& v) { return v.value("class", "") == cls; });
    }
    // Buttons whose image name starts with `prefix`, top first.
    std::vector<Json> buttonsWithImage(const std::string& prefix)
    {
        auto found = all([&](const Json& v) { return v.value("class", "") == "Button" && v.value("image", "").rfind(prefix, 0) == 0; });
        std::sort(found.begin(), found.end(), [](const Json& a, const Json& b) { return a["frame"][1] < b["frame"][1]; });
        return found;
    }
    static Json centre(const Json& v)
    {
        const Json& f = v["frame"];
        return { f[0].get<double>() + f[2].get<double>() / 2, f[1].get<double>() + f[3].get<double>() / 2 };
    }
    // Two free seats in the middle of six in a row, so that no single seat is left; the map
    // zooms to the first, and its neighbour is the free seat right of it.
    void chooseTwoSeats()
    {
        std::vector<Json> pair;
        std::map<long, std::vector<Json>> rows;
        for (const auto& b : all("SeatUIButton")) {
            const Json& f = b["frame"];
            if (f[1] > 215 && f[1].get<double>() + f[3].get<double>() < 517 && f[0] > 0 && f[0].get<double>() + f[2].get<double>() < 355)
                rows[std::lround(f[1].get<double>())].push_back(b);
        }
        for (auto& [y, row] : rows) {
            std::sort(row.begin(), row.end(), [](const Json& a, const Json& b) { return a["frame"][0] < b["frame"][0]; });
            std::vector<Json> run;
            for (const auto& b : row) {
                const bool free = b["enabled"] == true && b["selected"] == false && b["frame"][2] < 40;
                const bool next = !run.empty()
                                  && b["frame"][0].get<double>() - run.back()["frame"][0].get<double>() < b["frame"][2].get<double>() * 1.6;
                if (!free)
                    run.clear();
                else if (next)
                    run.push_back(b);
                else
                    run = { b };
                if (run.size() == 6 && pair.empty())
                    pair = { run[2], run[3] };
            }
        }
        ASSERT_EQ(pair.size(), 2u) << "no six free seats side by side";
        const double gap = pair[1]["frame"][0].get<double>() - pair[0]["frame"][0].get<double>();
        must({ { "tap", centre(pair[0]) } });
        settle();
        Json chosen;
        for (const auto& b : all("SeatUIButton"))
            if (b["selected"] == true)
                chosen = b;
        ASSERT_TRUE(chosen.is_object());
        must({ { "tap", Json { chosen["frame"][0].get<double>() + gap * 1.5 + chosen["frame"][2].get<double>() / 2, centre(chosen)[1] } } });
        settle();
    }
};

} // namespace apptest
