/*
 * Hands the command line to RunApplication, whose result becomes the exit status.
 */
#include "windows/StartUp.h"

int main(int argc, char** argv) {
    return dotforge::RunApplication(argc, argv);
}
