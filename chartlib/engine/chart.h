#pragma once
// The chart engine's entry points. One chart at a time: set the input, cast,
// read back, all before the next cast.

// Date, local clock time (h.mm), zone (h.mm, east-positive), summer-time offset
// (hours), longitude (deg.mm, west-positive) and latitude (deg.mm, north-positive).
void setChartInput(short year, short month, short day, double time, double zone, double dstOffset,
                   double longitude, double latitude);
// Casts the chart of the input; its aspect grid is filled when first read.
void calcChart();
// Releases the aspect grid; the next cast allocates it again.
void freeAspectGrid();
// Sign 1..12, degree 0..29 and minute 0..59 of object 1..40 (0 outside: sign 1, 0, 0).
void getObjectSignPos(short object, short* sign, short* degree, short* minute);
// The same for house cusp 1..12.
void getCuspSignPos(short cusp, short* sign, short* degree, short* minute);
// House 1..12 of object 1..40; 0 outside.
short getObjectHouse(short object);
