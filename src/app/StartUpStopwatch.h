#pragma once

namespace engine {
class World;
}

namespace app {

// Logs once how long the process took to reach the first frame in which the home screen runs
// (it takes presses from then on): "First home frame after N ms". The window's start, which goes
// through the splash, reports it; the measurement of start-up reads the line.
void ReportFirstHomeFrame(engine::World& world);

// Milliseconds since the program's static start-up.
double MillisecondsSinceProcessStart();

}  // namespace app
