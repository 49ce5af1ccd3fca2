#pragma once

namespace nookly {

// Caps the C library's malloc arenas at two, for the decoder. By default each thread that
// allocates at once gets an arena of its own (up to eight per core), and memory freed in one is
// not reused by another: Qt's threads in the decoder left each one holding the freed memory of
// the largest files it vetted (four decoders peaked at 427 MB together over a folder of 3,000
// files, 135 MB with two arenas). The application keeps the default: its window's thread would
// wait on the loading threads' arenas. Called first thing in main, before any thread starts.
void capHeapArenas();

} // namespace nookly
