/*
 * Gives nine object kinds the dialog that edits them, by storing one function per kind through
 * SetDefinitionDialog. Each function first makes sure the caller's pointer holds an object of the
 * class its form expects, creating a fresh one if not, then runs the form on it and returns the
 * form's result. The caller's unique_ptr stays the owner throughout, so edits are found there
 * afterwards.
 */
#include "ui/components/component_dialogs.h"

#include "base/objects/contact.h"
#include "components/converters/grid_inverter.h"
#include "components/pumping/pump_controller.h"
#include "components/pumping/pump.h"
#include "components/pv_module/pv_module.h"
#include "components/storage/battery.h"
#include "components/storage/generator.h"
#include "components/storage/sa_controller.h"
#include "ui/components/common/contact_form.h"
#include "ui/components/controller/sa_controller_form.h"
#include "ui/components/inverter/grid_inverter_form.h"
#include "ui/components/pumpcontroller/pump_controller_form.h"
#include "ui/components/pump/pump_form.h"
#include "ui/components/pvmodule/pv_module_form.h"
#include "ui/components/storage/battery_form.h"
#include "ui/components/storage/generator_form.h"
#include "ui/framework/object_choice_form.h"

namespace tarvik::ui {

void RegisterComponentDialogs() {
  SetDefinitionDialog(pvModule, [](QWidget* aOwner, std::unique_ptr<TObjPV>& bObj, bool) {
    // dynamic_cast gives null both for an empty pointer and for an object of another class, so one
    // branch covers the two cases.
    auto* module = dynamic_cast<TPVModule*>(bObj.get());
    if (module == nullptr) {
      // bObj is a reference: this destroys whatever the caller held and leaves the new object with
      // the caller, whatever the dialog then returns.
      bObj = std::make_unique<TPVModule>();
      module = static_cast<TPVModule*>(bObj.get());
    }
    return TPVModuleForm::Run(aOwner, *module, kPVModuleEdit);
  });
  SetDefinitionDialog(pvGInverter, [](QWidget* aOwner, std::unique_ptr<TObjPV>& bObj, bool) {
    auto* inverter = dynamic_cast<TGridInverter*>(bObj.get());
    if (inverter == nullptr) {
      bObj = std::make_unique<TGridInverter>();
      // The plain cast is enough here, as the object was created one line above with exactly this
      // class.
      inverter = static_cast<TGridInverter*>(bObj.get());
    }
    return TGridInverterForm::Run(aOwner, *inverter, kGInverterEdit);
  });
  SetDefinitionDialog(pvBattery, [](QWidget* aOwner, std::unique_ptr<TObjPV>& bObj, bool) {
    auto* battery = dynamic_cast<TBattery*>(bObj.get());
    if (battery == nullptr) {
      bObj = std::make_unique<TBattery>();
      battery = static_cast<TBattery*>(bObj.get());
    }
    return TBatteryForm::Run(aOwner, *battery, kBatteryEdit);
  });
  SetDefinitionDialog(pvGenerator, [](QWidget* aOwner, std::unique_ptr<TObjPV>& bObj, bool) {
    auto* generator = dynamic_cast<TGenerator*>(bObj.get());
    if (generator == nullptr) {
      bObj = std::make_unique<TGenerator>();
      generator = static_cast<TGenerator*>(bObj.get());
    }
    return TGeneratorForm::Run(aOwner, *generator);
  });
  SetDefinitionDialog(pvRegulPumping, [](QWidget* aOwner, std::unique_ptr<TObjPV>& bObj, bool) {
    auto* controller = dynamic_cast<TPmpController*>(bObj.get());
    if (controller == nullptr) {
      bObj = std::make_unique<TPmpController>();
      controller = static_cast<TPmpController*>(bObj.get());
    }
    return TPumpControllerForm::Run(aOwner, *controller, nullptr);
  });
  SetDefinitionDialog(pvPump, [](QWidget* aOwner, std::unique_ptr<TObjPV>& bObj, bool) {
    auto* pump = dynamic_cast<TPump*>(bObj.get());
    if (pump == nullptr) {
      bObj = std::make_unique<TPump>();
      pump = static_cast<TPump*>(bObj.get());
    }
    return TPumpForm::Run(aOwner, *pump, kPumpEdit);
  });
  SetDefinitionDialog(pvRegulator, [](QWidget* aOwner, std::unique_ptr<TObjPV>& bObj, bool) {
    auto* controller = dynamic_cast<TSAController*>(bObj.get());
    if (controller == nullptr) {
      bObj = std::make_unique<TSAController>();
      controller = static_cast<TSAController*>(bObj.get());
    }
    // This form takes the controller by pointer; it cannot be null here, because the branch above
    // has filled it.
    return TSAControllerForm::Run(aOwner, nullptr, controller);
  });
  // Sellers and clients share one form. The kind is captured by value, since the function runs
  // after the loop variable is gone.
  for (tObjPVType kind : {pvAddress, pvClient})
    SetDefinitionDialog(kind, [kind](QWidget* aOwner, std::unique_ptr<TObjPV>& bObj, bool) {
      // The cast tests the common base class, so an existing contact of either sort is kept. The
      // kind only decides which class a new object gets.
      auto* contact = dynamic_cast<TContact*>(bObj.get());
      if (contact == nullptr) {
        if (kind == pvAddress)
          bObj = std::make_unique<TSeller>();
        else
          bObj = std::make_unique<TClient>();
        contact = static_cast<TContact*>(bObj.get());
      }
      return TContactForm::Run(aOwner, *contact, 1);
    });
}

}  // namespace tarvik::ui
