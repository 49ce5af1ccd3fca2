#pragma once

namespace nookly {

// The whole life of the application process: makes the application object, hands over to a
// running instance or takes the launch steps, and runs the event loop. `main` is only this; the
// start-up benchmark runs the same function with its own marks around it.
int runApplication(int &argc, char **argv);

// Ends the process at once with `status` while a loading thread is still decoding a file or a
// drawing thread drawing one (neither is joined): the static destructors that such a thread
// could still be using never run. Returns when neither is at work.
void endAtOnceIfThreadsBusy(int status);

} // namespace nookly
