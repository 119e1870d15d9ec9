#pragma once
// The component dialogs given to the databases tool (Open and New of a kind run its definition dialog).

namespace tarvik::ui {

// Registers the PV module (pvModule), grid inverter (pvGInverter), pump (pvPump) and contact (sellers, clients)
// dialogs with SetDefinitionDialog.
void RegisterComponentDialogs();

}  // namespace tarvik::ui
