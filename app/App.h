#pragma once

namespace bl {

// The `bayline` program: `bayline [OPTIONS]` plays (see --help), `bayline prefs ...` reads
// and changes the saved progress. Returns the exit status: 0 done, 1 the game could not
// start (no window, a scene that does not load), 2 a mistake on the command line.
int RunApp(int argc, char** argv);

}  // namespace bl
