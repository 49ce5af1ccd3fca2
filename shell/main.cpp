/*
 * Entry point: passes the arguments to runApplication and returns its exit code.
 */
#include "shell/Launch.h"

int main(int argc, char **argv)
{
    return nookly::runApplication(argc, argv);
}
