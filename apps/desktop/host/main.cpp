/*
 * Passes the process arguments to app_entry and returns its exit code.
 */
#include "lib/run.h"

int main(int argc, char** argv) { return talvane::app_entry(argc, argv); }
