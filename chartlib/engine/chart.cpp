/*
 * Forwards the plain functions used by the screens to the one shared engine object, so callers see
 * a single current chart that the next cast replaces.
 */
#include "chartlib/engine/chart.h"

#include "chartlib/engine/chart_engine.h"

void setChartInput(short year, short month, short day, double time, double zone, double dstOffset,
                   double longitude, double latitude) {
    chart::theChartEngine().setInput(year, month, day, time, zone, dstOffset, longitude, latitude);
}

void calcChart() {
    chart::theChartEngine().calc();
}

void freeAspectGrid() {
    // Positions and houses live in the engine's state, not in the grid, and can still be read
    // after this.
    chart::theChartEngine().grid.release();
}

void getObjectSignPos(short object, short* sign, short* degree, short* minute) {
    chart::theChartEngine().objectSignPos(object, sign, degree, minute);
}

void getCuspSignPos(short cusp, short* sign, short* degree, short* minute) {
    chart::theChartEngine().cuspSignPos(cusp, sign, degree, minute);
}

short getObjectHouse(short object) {
    return chart::theChartEngine().objectHouse(object);
}
