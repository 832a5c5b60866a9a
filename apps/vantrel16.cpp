#include "app/program.h"

int main(int argc, char** argv) { return vantrel::RunProgram(vantrel::Build::Vantrel16, argc, argv); }
