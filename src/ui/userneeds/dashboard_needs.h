#pragma once
// The needs' dialogs as the project dashboard opens them on its variant.
class QWidget;

namespace tarvik {
class TVCalcul;
}

namespace tarvik::ui {

// A stand-alone system whose needs are still unlimited or are household consumers: its household is defined
// through the domestic use dialog.
bool DomesticUseOffered(const TVCalcul* aVariant);
// The user needs dialog on the variant's needs (a pumping system's: the water use dialog); whether OK changed them.
bool RunUserNeedsFromDashboard(QWidget* aParent, TVCalcul& bVariant);
// The domestic use dialog on the variant's needs (which become household consumers on OK); "Other profile" goes
// on into the user needs dialog. Whether the needs changed.
bool RunDomesticUseFromDashboard(QWidget* aParent, TVCalcul& bVariant);

// A pumping system: its water needs and circuit are defined through the water use dialog.
bool WaterUseOffered(const TVCalcul* aVariant);
// The water use dialog on the variant; whether OK changed its needs or its system.
bool RunWaterUseFromDashboard(QWidget* aParent, TVCalcul& bVariant);

}  // namespace tarvik::ui
