#include "ui/shading/editor/commands_editor.h"

#include <QAction>
#include <QFileDialog>
#include <QFileInfo>
#include <QImageReader>
#include <QInputDialog>
#include <QMenu>
#include <QTabWidget>
#include <QTreeView>

#include "shading/editing/scene_edit_session.h"
#include "shading/editing/single_array_fit.h"
#include "shading/editing/ground_picture_files.h"
#include "shading/fields/shed_field.h"
#include "shading/ground/ground_image.h"
#include "shading/ground/ground_object.h"
#include "shading/import/helios_import.h"
#include "shading/import/model_import.h"
#include "shading/lists/shd_object_group.h"
#include "shading/lists/shd_zone.h"
#include "shading/scene/shd_scene.h"
#include "shading/view/scene_nodes.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/user_images.h"
#include "ui/framework/ui_text.h"
#include "ui/shading/editor/panels_editor.h"
#include "ui/shading/editor/perspective_form.h"
#include "shading/scene/shd_composed_object.h"
#include "shading/tools/move_gizmo.h"
#include "ui/framework/object_choice_form.h"
#include "ui/framework/thread_progress_form.h"
#include "ui/shell/save_object_form.h"
#include "ui/shading/editor/trees_models.h"
#include "ui/view3d/import_3d_thread.h"

namespace tarvik::ui {

namespace {
constexpr const char* kCommandsName = "EditorCommands";
}  // namespace

TEditorCommands::TEditorCommands(TPerspectiveForm& aForm)
    : QObject(&aForm),
      fForm(aForm),
      fSession(std::make_unique<TSceneEditSession>(*aForm.WorkingScene(), aForm.View().Nodes(), &aForm.History())) {
  setObjectName(kCommandsName);
  fTrees = std::make_unique<TTreesSync>(*aForm.ObjectsTree(), *aForm.GroupsTree(), *fSession);
  fSession->ContentChanged = [this] { AfterCommand(); };
  fTrees->SelectionChangedByTree = [this] {
    UpdateGizmo();
    fKnownSelection = fSession->Nodes.GetSelectionString();
    if (fPanels) fPanels->StoreVariables();
    fForm.View().update();
    fForm.UpdateUI();
  };
  // The view's own selection (clicks, rubber bands) shows in the trees and is a step as any selection.
  std::function<void()> before = fForm.OnObjectSelected;
  fForm.OnObjectSelected = [this, before] {
    AfterSelectionInView();
    if (before) before();
  };
  fSession->Open();
  fPanels = std::make_unique<TToolPanelValues>(fForm, *this);
  fMoveGizmo = fForm.AddTool(std::make_unique<TGL3DMoveGizmo>(&fForm.View().ToolViewer(), &fForm.View().Tooltip()), 0);
  fMoveGizmo->Visible = false;
  AddListener(fMoveGizmo->OnMoveStart, TListener::Make(this, this, [this](void*) { fSession->BeginSelectionMove(); }));
  AddListener(fMoveGizmo->OnMoveEnd, TListener::Make(this, this, [this](void*) { fSession->EndSelectionMove(); }));
  if (QAction* move = fForm.Action("MoveObjectAction"))
    QObject::connect(move, &QAction::toggled, this, [this](bool) { UpdateGizmo(); });
  fKnownSelection = fSession->Nodes.GetSelectionString();

  for (QTreeView* t : {aForm.ObjectsTree(), aForm.GroupsTree()}) {
    t->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(t, &QWidget::customContextMenuRequested, this, [this, t](const QPoint& aAt) {
      if (std::unique_ptr<QMenu> m = NodeMenu(*t, t->indexAt(aAt))) m->exec(t->viewport()->mapToGlobal(aAt));
    });
  }
  Connect("Import3DFileAction", [this] {
    const QString f = OpenFile(UiText("Import3DFile", toCapital),
                               UiText("FileType3DScene", toCapital) + QStringLiteral(" (*.dae *.3ds *.pvc)"));
    if (f.isEmpty()) return;
    if (QFileInfo(f).size() > 20000000 &&
        !UiMessages().Ask(&fForm, UiText("H3DSizeWarning"), UiText("H3DSizeWarningTitle", toCapital)))
      return;
    Import3DFile(f);
  });
  Connect("ImportHelios3DAction", [this] {
    bool clean = true;
    if (fSession->Scene.ObjectsList.Count() > 0)
      clean = UiMessages().Ask(&fForm, UiText("3DImportNewScene"), UiText("Warning", toCapital));
    const QString f = OpenFile(UiText("ImportHelios3DFile", toCapital), QStringLiteral("Helios3D file (*.h2p)"));
    if (!f.isEmpty()) ImportExchangeFile(f, clean);
  });
  Connect("ReadSceneAction", [this] {
    int no = 0;
    std::unique_ptr<TObjPV> read;
    const int r = ChoixObjetPV(&fForm, pvShading, 25, no, read);
    auto* scene = dynamic_cast<TShdScene*>(read.get());
    if ((r != mrOk && r != 11) || scene == nullptr) return;
    if (fSession->Scene.ObjectsList.Count() > 0 &&
        !UiMessages().Ask(&fForm, UiText("ReadingWillOverwriteShading"), UiText("Warning", toCapital)))
      return;
    fSession->ReplaceScene(*scene);
  });
  Connect("ReadObjectsAction", [this] {
    int no = 0;
    std::unique_ptr<TObjPV> read;
    const int r = ChoixObjetPV(&fForm, pvShdObjects, 25, no, read);
    auto* objects = dynamic_cast<TShdComposedObject*>(read.get());
    if ((r != mrOk && r != 11) || objects == nullptr) return;
    fSession->AddObjectsFrom(objects->ObjectsList);
  });
  Connect("ExportSceneAction", [this] {
    TShdScene& scene = fSession->Scene;
    // Saving leaves the scene's modified state as it was: the edits still go back to the variant at OK.
    const auto modif = scene.GetModifVal();
    fForm.Action("CopyAction")->setEnabled(false);
    fForm.Action("PasteAction")->setEnabled(false);
    SaveObjPVDialog(scene, &fForm, 147, UiText("SaveTheShadingScene", toCapital), {});
    scene.SetModifVal(modif);
    fForm.UpdateUI();
  });
  Connect("ImportGroundImageAction", [this] {
    const QString f = OpenFile(UiText("ImportGroundImage", toCapital),
                               UiText("FileTypeImage", toCapital) + QStringLiteral(" (*.jpg *.jpeg *.png *.bmp)"));
    if (!f.isEmpty()) ImportGroundImage(f);
  });
  Connect("UndoAction", [this] { fSession->Undo(); });
  Connect("RedoAction", [this] { fSession->Redo(); });
  Connect("CopyAction", [this] {
    fSession->Copy();
    fForm.UpdateUI();
  });
  Connect("PasteAction", [this] { Paste(); });
  Connect("DeleteObjectAction", [this] { fSession->DeleteSelected(); });
  Connect("UngroupObjectAction", [this] { fSession->Ungroup(); });
  Connect("TransformTableFieldsToShedFieldsAction", [this] { fSession->TablesToArrays(); });
  Connect("TransformTableFieldsToSingleShedFieldAction", [this] { SingleArray(); });
  Connect("NewGroupAction", [this] { NewGroup(); });
  Connect("TransformFacesToPVFieldsAction", [this] { fSession->FacesToPVFields(); });
  Connect("TransformPVFieldsToObjectsAction", [this] { fSession->PVFieldsToObjects(); });
  Connect("TransformToGroundObjectAction", [this] {
    const std::vector<TShdObject*> sel = fSession->SelectedObjects();
    if (sel.empty()) return;
    if (sel.size() == 1 && dynamic_cast<const TShdGroundObject*>(sel.front()) != nullptr) {
      UiMessages().Tell(&fForm, UiText("SelectedAlreadyGroundObject"), UiText("Warning", toCapital), mtWarning);
      return;
    }
    if (!UiMessages().Ask(&fForm,
                          UiText(sel.size() == 1 ? "SelectedObjectWillBeTransformedToGround"
                                                 : "SelectedObjectsWillBeTransformedToGround"),
                          UiText("Warning", toCapital)))
      return;
    fSession->ObjectsToGround();
  });
  Connect("ReverseFacesAction", [this] { fSession->ReverseFaces(); });
  Connect("PositionTablesAction", [this] { fSession->PositionTablesOnGround(false); });
  Connect("PositionAndTiltTablesAction", [this] { fSession->PositionTablesOnGround(true); });
  Connect("CheckSceneValidityAction", [this] {
    const tErrorRec err = fSession->CheckFieldsDistances();
    if (!err.IsEmpty())
      UiMessages().Tell(&fForm, QString::fromStdString(err.EMessage), UiText("Warning", toCapital), mtWarning);
    else
      UiMessages().Tell(&fForm, UiText("ShdSceneCheckCorrect"), UiText("Information", toCapital), mtInformation);
  });
  Connect("IgnoreInterpenetrationAction", [this] {
    // The action's check shows the state: on now means the user asks to let the fields interpenetrate.
    if (!fSession->InterpenetrationAllowed()) {
      if (UiMessages().Ask(&fForm, UiText("ShdDisableInterpenetration"), UiText("Warning", toCapital)))
        fSession->SetInterpenetrationAllowed(true);
    } else {
      fSession->SetInterpenetrationAllowed(false);
    }
    if (QAction* a = fForm.Action("IgnoreInterpenetrationAction"); a != nullptr && a->isCheckable())
      a->setChecked(fSession->InterpenetrationAllowed());
    fForm.UpdateUI();
  });
  Connect("NewSceneAction", [this] { NewScene(); });
  Connect("BuildingReferentialAction", [this] { fSession->ShowBuildingFrame(true); });
  Connect("GeoReferentialAction", [this] { fSession->ShowGeographicFrame(true); });
}

TEditorCommands::~TEditorCommands() = default;

TEditorCommands* TEditorCommands::Of(const TPerspectiveForm& aForm) {
  return aForm.findChild<TEditorCommands*>(kCommandsName, Qt::FindDirectChildrenOnly);
}

int TEditorCommands::ClipboardCount() const { return fSession->Clipboard.Count(); }

void TEditorCommands::Connect(const char* aAction, std::function<void()> aRun) {
  QAction* a = fForm.Action(aAction);
  if (a == nullptr) return;
  QObject::connect(a, &QAction::triggered, this, [run = std::move(aRun)] { run(); });
}

void TEditorCommands::UpdateGizmo() {
  if (fMoveGizmo == nullptr) return;
  const QAction* move = fForm.Action("MoveObjectAction");
  fMoveGizmo->Visible = move != nullptr && move->isChecked() && fSession->Nodes.NSelectedObjects() > 0;
  if (fMoveGizmo->Visible) fMoveGizmo->Update(&fSession->Nodes.SelectedObjects());
  fForm.View().update();
}

void TEditorCommands::AfterCommand() {
  UpdateGizmo();
  fKnownSelection = fSession->Nodes.GetSelectionString();
  fTrees->UpdateTrees();
  if (fPanels) fPanels->StoreVariables();
  if (fSession->History.CanUndo()) fForm.SetModified();
  fForm.View().update();
  fForm.UpdateUI();
}

void TEditorCommands::AfterSelectionInView() {
  UpdateGizmo();
  fSession->SelectionMade(fKnownSelection);
  fKnownSelection = fSession->Nodes.GetSelectionString();
  fTrees->UpdateTreesSelections();
  if (fPanels) fPanels->StoreVariables();
  fForm.UpdateUI();
}

std::optional<QString> TEditorCommands::TextFromUser(const char* aCaptionKey, const char* aPromptKey,
                                                     const QString& aValue) {
  const QString caption = UiText(aCaptionKey, toCapital), prompt = UiText(aPromptKey, toCapital);
  if (AskText) return AskText(caption, prompt, aValue);
  bool ok = false;
  const QString t = QInputDialog::getText(&fForm, caption, prompt, QLineEdit::Normal, aValue, &ok);
  if (!ok) return std::nullopt;
  return t;
}

QString TEditorCommands::OpenFile(const QString& aCaption, const QString& aFilter) {
  if (AskOpenFile) return AskOpenFile(aCaption, aFilter);
  return QFileDialog::getOpenFileName(&fForm, aCaption, {}, aFilter);
}

bool TEditorCommands::Import3DFile(const QString& aFile) {
  const std::string path = aFile.toStdString();
  TModelImportResult read;
  TImportError error;
  const int result = RunModelImport(&fForm, path, {}, read, error);
  if (result == trFailed) {
    UiMessages().Tell(&fForm, UiText("FileImportFailed", toCapital) + QStringLiteral("\n") +
                                  QString::fromStdString(error.Text()),
                      UiText("AnErrorOccured", toCapital), mtError);
    return false;
  }
  if (result != trDone || read.Objects.empty()) return false;
  TImportFinishSettings settings;
  settings.Scale = read.UnitScale;
  TShdObjectList final(0, nullptr);
  if (RunImportFinish(&fForm, read.Objects, settings, final) != trDone) return false;
  // Only now, on this thread, the working scene and its history change.
  std::vector<std::unique_ptr<TShdObject>> objects = final.ReleaseAll();
  return fSession->AddImportedObjects(std::move(objects), QFileInfo(aFile).fileName().toStdString()) != nullptr;
}

bool TEditorCommands::ImportExchangeFile(const QString& aFile, bool aClean) {
  TShdScene read(fSession->Scene.SgnLatProjet());
  THeliosReport report;
  TImportError error;
  const int result =
      RunHeliosImport(&fForm, aFile.toStdString(), fSession->Scene.SgnLatProjet(), read, true, report, error);
  if (result == trFailed) {
    UiMessages().Tell(&fForm, UiText("FileImportFailed", toCapital) + QStringLiteral("\n") +
                                  QString::fromStdString(error.Text()),
                      UiText("AnErrorOccured", toCapital), mtError);
    return false;
  }
  if (result != trDone || read.ObjectsList.Count() == 0) return false;
  const TOrientAssignment r = fSession->AddExchangeFileObjects(read, aClean);
  if (r.Unassigned > 0)
    UiMessages().Tell(&fForm, UiText("ShdImportOrientationsOverflow").replace(QStringLiteral("{1}"),
                                                                               QString::number(r.Unassigned)),
                      UiText("Warning", toCapital), mtWarning);
  return true;
}

TShdObject* TEditorCommands::ImportGroundImage(const QString& aFile) {
  QImageReader reader(aFile);
  const QSize size = reader.size();
  if (!reader.canRead() || !size.isValid()) {
    UiMessages().Tell(&fForm, UiText("ShdGroundImageInvalidImageFormat"), UiText("Error", toCapital), mtWarning);
    return nullptr;
  }
  if (GroundPictureNeedsConfirmation(size.width(), size.height()) &&
      !UiMessages().Ask(&fForm, UiText("ShdGroundImageSizeWarning"), UiText("Warning", toCapital)))
    return nullptr;
  namespace fs = std::filesystem;
  const fs::path chosen = fs::path(aFile.toStdString());
  const fs::path folder = fs::path(UserImagesFolder().toStdString());
  TGroundPicturePlan plan = PlanGroundPicture(chosen, folder);
  if (plan.Step == TGroundPictureStep::AskNewName) {
    // The picture already in the folder under that name is the user's: the copy takes another name.
    if (!UiMessages().Confirm(&fForm,
                              UiText("ShdGroundImageFileExists").replace(QStringLiteral("{1}"),
                                                                         QString::fromStdString(chosen.filename().string())),
                              UiText("WksExportFileExists", toCapital)))
      return nullptr;
    std::optional<fs::path> target;
    QString proposed = QString::fromStdString(chosen.filename().string());
    while (!target) {
      const std::optional<QString> typed = TextFromUser("ShdGroundImageNewFilename", "ShdGroundImageNewFilename", proposed);
      if (!typed) return nullptr;
      target = RenamedGroundPicture(folder, typed->toStdString(), chosen);
      if (!target) {
        UiMessages().Tell(&fForm, UiText("ShdGroundImageNameTaken"), UiText("Warning", toCapital), mtWarning);
        proposed = *typed;
      }
    }
    plan.Target = *target;
    plan.Step = TGroundPictureStep::Copy;
  }
  if (plan.Step == TGroundPictureStep::Copy) {
    std::string error;
    if (!CopyGroundPicture(chosen, plan.Target, error)) {
      UiMessages().Tell(&fForm, QString::fromStdString(error), UiText("Error", toCapital), mtError);
      return nullptr;
    }
  }
  auto image = std::make_unique<TShdGroundImage>(&fSession->Scene);
  image->Source = tObjectSource::osGroundImage;
  image->Comment = chosen.stem().string();
  image->SetFileName(plan.Target.filename().string());
  image->LoadImage(true);
  image->ConstruitObjet3D();
  TShdObject* added = fSession->AddNewObject(std::move(image));
  // The new image is the one the ground-image panel edits.
  if (QAction* a = fForm.Action("EditGroundImageAction"); a != nullptr && a->isCheckable() && !a->isChecked())
    a->setChecked(true);
  fPanels->SetEditedGroundImage(static_cast<TShdGroundImage*>(added));
  return added;
}

void TEditorCommands::Paste() {
  TPastePlacement place;
  place.GridStepX = place.GridStepY = fForm.Grids().Step;
  fSession->Paste(place);
}

void TEditorCommands::NewScene() {
  if (!UiMessages().Ask(&fForm, UiText("ShdClearSceneWarning"), UiText("Warning", toCapital))) return;
  fSession->NewScene();
}

void TEditorCommands::NewGroup() {
  const std::optional<QString> name =
      TextFromUser("GroupNew", "GroupSetName", QString::fromStdString(fSession->NewGroupName()));
  if (!name) return;
  fSession->CreateGroup(name->toStdString(), fSession->SelectedObjects());
}

void TEditorCommands::SingleArray() {
  std::vector<TShdTableField*> tables;
  for (TShdObject* o : fSession->SelectedObjects())
    if (auto* t = dynamic_cast<TShdTableField*>(o); t != nullptr && typeid(*t) == typeid(TShdTableField))
      tables.push_back(t);
  if (tables.size() < 2) return;
  TSingleArrayFit fit = FitSingleArray(tables, fSession->Scene.SgnLatProjet());
  if (!fit.ErrorKey.empty()) {
    UiMessages().Tell(&fForm, UiText(fit.ErrorKey) + QStringLiteral("\n\n") + UiText("ShdTransformCannotProcess"),
                      UiText("Error", toCapital), mtError);
    return;
  }
  if (!fit.WarningKeys.empty()) {
    QString text;
    for (const std::string& k : fit.WarningKeys) text += UiText(k) + QStringLiteral("\n");
    text += QStringLiteral("\n") + UiText("ShdTransformResultsInDifferentScene") + QStringLiteral("\n\n") +
            UiText("ShdTransformConfirmProceed");
    if (!UiMessages().Ask(&fForm, text, UiText("Warning", toCapital))) return;
  }
  fSession->ReplaceBySingleArray(std::move(fit));
}

bool TEditorCommands::EditObject() {
  const std::vector<TShdObject*> sel = fSession->SelectedObjects();
  if (sel.empty()) return false;
  const TPerspectiveForm::TPropertyDialog* dlg = TPerspectiveForm::PropertyDialogFor(sel.front()->ObjPVType);
  if (dlg == nullptr) return false;
  fSession->EditObjectProperties(sel.front(), [this, dlg](TShdObject& o) { return (*dlg)(&fForm, o); });
  fForm.View().Nodes().Rebuild();
  fForm.UpdateUI();
  return true;
}

std::unique_ptr<QMenu> TEditorCommands::NodeMenu(QTreeView& aTree, const QModelIndex& aIndex) {
  auto* model = dynamic_cast<TSceneTreeModel*>(aTree.model());
  const TSceneTreeModel::TNode* node = model != nullptr ? model->NodeOf(aIndex) : nullptr;
  if (node == nullptr || node->Type == TNodeType::tntAbstract) return nullptr;
  auto menu = std::make_unique<QMenu>(&aTree);
  TSceneEditSession& ses = *fSession;
  const auto item = [&menu](const char* aName, const char* aKey, std::function<void()> aRun) {
    QAction* a = menu->addAction(UiText(aKey, toCapital));
    a->setObjectName(QString::fromLatin1(aName));
    QObject::connect(a, &QAction::triggered, menu.get(), [run = std::move(aRun)] { run(); });
    return a;
  };
  const auto selectMembers = [this, &ses](const TShdObjectGroup* g) {
    const std::string before = ses.Nodes.GetSelectionString();
    std::vector<TShdObject*> members;
    for (TShdObject* o : g->Objects()) members.push_back(o);
    ses.Select(members);
    ses.SelectionMade(before);
    AfterSelectionInView();
  };
  if (node->Type == TNodeType::tntGroup || node->Type == TNodeType::tntPartialShadingsGroup) {
    auto* g = const_cast<TShdObjectGroup*>(static_cast<const TShdObjectGroup*>(node->Item));
    if (node->Type == TNodeType::tntGroup)
      item("GroupRename", "GroupRename", [this, g] {
        if (auto name = TextFromUser("GroupRename", "GroupSetName", QString::fromStdString(g->Comment)))
          fSession->RenameGroup(*g, name->toStdString());
      });
    item("GroupInsertSelected", "GroupInsertSelected", [this, g] { fSession->InsertSelected(*g); });
    item("GroupRemoveSelected", "GroupRemoveSelected", [this, g] { fSession->RemoveSelected(*g); });
    item("GroupSelectAll", "GroupSelectAll", [selectMembers, g] { selectMembers(g); });
    item("GroupClear", "GroupClear", [this, g] {
      if (UiMessages().Ask(&fForm, UiText("GroupConfirmClear"), UiText("GroupClear", toCapital)))
        fSession->ClearGroups({g});
    });
    if (node->Type == TNodeType::tntGroup)
      item("GroupDelete", "GroupDelete", [this, g] {
        if (UiMessages().Ask(&fForm, UiText("GroupConfirmDelete"), UiText("GroupConfirmDeleteTitle", toCapital)))
          fSession->DeleteGroups({g});
      });
    return menu;
  }
  if (node->Type == TNodeType::tntFieldZone) {
    auto* z = const_cast<TShdZone*>(static_cast<const TShdZone*>(node->Item));
    const int num = z->Num;
    // The zone is looked up again at the click: a command before may have made the scene's zones anew.
    const auto zone = [&ses, num]() -> TShdZone* {
      for (const auto& it : ses.Scene.Zones)
        if (it->Num == num) return it.get();
      return nullptr;
    };
    item("ZoneRename", "ZoneMenuRename", [this, zone] {
      TShdZone* zz = zone();
      if (zz == nullptr) return;
      if (auto name = TextFromUser("ZoneMenuRename", "ZoneSetName", QString::fromStdString(zz->Comment)))
        fSession->RenameZone(*zz, name->toStdString());
    });
    item("ZoneEdit", "ZoneMenuEdit", [this, zone] {
      TShdZone* zz = zone();
      if (zz == nullptr) return;
      if (QAction* a = fForm.Action("EditZonesAction"); a != nullptr && !a->isChecked()) a->trigger();
      fPanels->SetEditedZone(zz);
      if (TCategoryPanel* p = fForm.ToolPanel(QStringLiteral("FieldZoneCP"))) {
        QTabWidget* tabs = fForm.RightPanel();
        for (int i = 0; i < tabs->count(); ++i)
          if (tabs->widget(i)->isAncestorOf(p)) tabs->setCurrentIndex(i);
        p->SetCollapsed(false);
      }
    });
    item("ZoneFill", "FillZone", [this, zone] {
      if (TShdZone* zz = zone()) {
        const tErrorRec err = fSession->FillZone(zz);
        if (!err.IsEmpty()) UiMessages().Tell(&fForm, QString::fromStdString(err.EMessage), {}, mtWarning);
      }
    });
    item("ZoneSelectAll", "ZoneSelectAllTables", [selectMembers, zone] {
      if (TShdZone* zz = zone()) selectMembers(zz);
    });
    item("ZoneRenameTables", "ZoneRenameTables", [this, zone] { fSession->RenameZoneTables(zone()); });
    item("ZoneClear", "ZoneMenuClear", [this, zone] {
      if (UiMessages().Ask(&fForm, UiText("ZoneConfirmClear"), UiText("ZoneMenuClear", toCapital)))
        fSession->ClearZone(zone());
    });
    item("ZoneToGroup", "ZoneMenuTransformIntoGroup", [this, zone] {
      if (UiMessages().Ask(&fForm, UiText("ShdZoneTransformToGroupWarning"),
                           UiText("ZoneMenuTransformIntoGroup", toCapital)))
        fSession->TransformZoneIntoGroup(zone());
    });
    item("ZoneDelete", "ZoneDelete", [this, zone] {
      TShdZone* zz = zone();
      if (zz == nullptr) return;
      // With tables the user says whether they stay; an empty zone goes at once.
      const bool keep = zz->Indices.empty() ||
                        UiMessages().Ask(&fForm, UiText("ZoneKeepTables"), UiText("ZoneDelete", toCapital));
      fSession->DeleteZone(zz, keep);
    });
    return menu;
  }
  // An object: the selected nodes of this tree are what the renaming commands change.
  const int nSelected = int(aTree.selectionModel()->selectedRows().size());
  TShdObject* obj = node->Object->ParentObject();
  if (nSelected <= 1)
    item("ObjectRename", "GroupObjectRename", [this, obj] {
      if (auto name = TextFromUser("GroupObjectRename", "GroupObjectRenameDetails", QString::fromStdString(obj->Comment)))
        fSession->RenameObject(obj, name->toStdString());
    });
  if (nSelected > 1)
    item("ObjectRenameNumbered", "GroupObjectRenameAutoNumbering", [this] {
      if (auto base = TextFromUser("GroupObjectRenameAutoNumbering", "GroupObjectMultipleRenameDetails", {}))
        fSession->RenameMultiple(base->toStdString());
    });
  item("ObjectReplaceInName", "GroupObjectReplacePartOfName", [this] {
    const auto from = TextFromUser("GroupObjectReplacePartOfName", "Replace", {});
    if (!from) return;
    const auto to = TextFromUser("GroupObjectReplacePartOfName", "By", {});
    if (to) fSession->ReplacePartOfName(from->toStdString(), to->toStdString());
  });
  QAction* shadows = item("ObjectCastsShadows", "EnableShadowCasting", [this, obj] {
    fSession->SetShadowCasting(fSession->SelectedObjects().empty() ? std::vector<TShdObject*>{obj}
                                                                   : fSession->SelectedObjects(),
                               !obj->IsCastingShadows());
  });
  shadows->setCheckable(true);
  shadows->setChecked(obj->IsCastingShadows());
  return menu;
}

void InstallEditorCommands(TPerspectiveForm& aForm) {
  if (aForm.WorkingScene() == nullptr || aForm.ObjectsTree() == nullptr || aForm.GroupsTree() == nullptr) return;
  if (TEditorCommands::Of(aForm) != nullptr) return;
  new TEditorCommands(aForm);
}

}  // namespace tarvik::ui
