#pragma once
// Registers the stored classes of the chart library with the stream registry.
// Runs when the library loads; calling it again is harmless.
void registerChartLibClasses();
