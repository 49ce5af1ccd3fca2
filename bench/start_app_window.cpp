// The application's side of bench/start_to_window: the application's own launch, as `main`
// runs it, with the start marks around it.

#include "start_marks.h"
#include "shell/Launch.h"

namespace {
void installStartMarks()
{
    nookly::bench::startmarks::install();
}
} // namespace
Q_COREAPP_STARTUP_FUNCTION(installStartMarks)

int main(int argc, char **argv)
{
    nookly::bench::startmarks::mark("main");
    return nookly::runApplication(argc, argv);
}
