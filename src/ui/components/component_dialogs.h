#pragma once
// The component dialogs given to the databases tool (Open and New of a kind run its definition dialog).

namespace tarvik::ui {

// Registers the PV module dialog (pvModule) and the contact dialog (sellers, clients) with SetDefinitionDialog.
void RegisterComponentDialogs();

}  // namespace tarvik::ui
