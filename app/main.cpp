/*
 * Entry point; run ends the process itself, so main never returns.
 */
#include "app/run.hpp"

int main() { velmoria::app::run(); }
