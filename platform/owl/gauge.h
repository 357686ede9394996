#pragma once
// TGauge: a progress bar. The filled part grows with the value within the
// range; the caption, a printf format given the value ("%d%%"), is centred
// over it.

#include "platform/owl/control.h"

class TGauge : public TControl {
public:
    TGauge(TWindow* parent, const char* title, int id, int x, int y, int w, int h = 0,
           bool isHorizontal = true, int margin = 1, TModule* module = nullptr);

    void SetRange(int minValue, int maxValue);
    void GetRange(int& minValue, int& maxValue) const {
        minValue = min_;
        maxValue = max_;
    }
    // Clamped to the range.
    void SetValue(int value);
    int GetValue() const { return value_; }
    void DeltaValue(int delta) { SetValue(value_ + delta); }
    void SetStep(int step) { step_ = step; }
    void StepIt() { SetValue(value_ + step_); }
    // The caption as drawn for the current value.
    std::string Caption() const;

    const char* GetClassName() const override { return "OWL_Gauge"; }

protected:
    void Paint(TDC& dc, bool erase, TRect& rect) override;

private:
    int min_ = 0, max_ = 100, value_ = 0, step_ = 10;
    bool horizontal_;
    int margin_;
};
