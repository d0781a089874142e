// The execute steps that hand their input to the key-in bar: the grading-rule
// commands present their rule rows and later branch on the variant chosen there,
// the measuring commands fill its measurement list, and four commands hand the first
// picked reference to the view.
#pragma once
#include <cstdint>
#include <string>

#include "base/FPoint.h"

#include "control/DesignController.h"

// The key-in bar as these steps use it (the main frame implements it).
class CKeyInBarPort {
 public:
  virtual ~CKeyInBarPort() = default;
  virtual void SetRunningCommand(int32_t command) = 0;
  // The bar shown, its layout delayed or at once.
  virtual void ShowBar(bool delayed) = 0;
  virtual void BeginRuleInput(int16_t step) = 0;
  virtual void Measure(int16_t mode, const CGeoRef& first, const CGeoRef& second) = 0;
  virtual void Refresh() = 0;
  // The variant chosen on the bar for a grading command (0 none).
  virtual int16_t ChosenVariant(uint16_t command) = 0;
  // The check mark put on the frame menu's item of a command.
  virtual void CheckMenuItem(int32_t command) = 0;
};

// System attribute words of the key-in bar: shown (1) and its key-in type.
inline constexpr int16_t kWordKeyInBarMode = 21;
inline constexpr int16_t kWordKeyInBarShown = 22;
inline constexpr int16_t kKeyInTypeMeasure = 3;

class CKeyInSteps : public CStepFamily {
 public:
  explicit CKeyInSteps(CKeyInBarPort* bar = nullptr) : m_bar(bar) {}
  // The bar is made with the main frame, after the steps are registered.
  void SetBar(CKeyInBarPort* bar) { m_bar = bar; }
  StepAnswer RunStep(CDesignController& c, uint16_t action, int16_t sub, CGeoRef* refs) override;

 private:
  StepAnswer Present(uint16_t action, int16_t step);
  StepAnswer Measure(uint16_t action, CGeoRef* refs);
  CKeyInBarPort* m_bar;
};

// The rotation command's angle readout: the direction from a to c less the direction
// from a to b, in degrees (-360 to 360), formatted as the display unit formats values.
std::string RotationAngleText(FPoint a, FPoint b, FPoint c);
