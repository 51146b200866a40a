#pragma once
// Paths of the built app and dev server for the process tests. They live in one source file so
// that the build folder's path reaches one object only and the rest stay shareable in ccache.
const char* zentiqAppBinary();
const char* zentiqDevserverBinary();
