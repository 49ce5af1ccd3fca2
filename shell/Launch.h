#pragma once

namespace nookly {

// The whole life of the application process: makes the application object, hands over to a
// running instance or takes the launch steps, and runs the event loop. `main` is only this; the
// start-up benchmark runs the same function with its own marks around it.
int runApplication(int &argc, char **argv);

} // namespace nookly
