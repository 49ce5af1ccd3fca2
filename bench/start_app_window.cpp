// The application's side of bench/start_to_window: the application's own launch, as `main`
// runs it, with the start marks around it.

#include "shell/Launch.h"
#include "start_marks.h"

int main(int argc, char **argv)
{
    nookly::bench::startmarks::mark("main");
    return nookly::runApplication(argc, argv);
}
