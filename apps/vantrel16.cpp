/*
 * Program entry that hands its arguments to the shared start with this variant's description.
 */
#include "app/program.h"
#include "variants/programs.h"

int main(int argc, char** argv) { return vantrel::RunProgram(vantrel::Vantrel16Program(), argc, argv); }
