#pragma once
// The object the map page talks to through the web channel ("bridge" in the page's script): the page calls
// changed() with its inputs as a JSON object whenever one changed, and tiles() when the tile server answered or
// failed. Built only with the web engine.
#include <functional>

#include <QObject>
#include <QString>

namespace tarvik::ui {

class TMapBridge : public QObject {
  Q_OBJECT

 public:
  explicit TMapBridge(QObject* aParent = nullptr) : QObject(aParent) {}
  std::function<void(const QString&)> OnInputs;
  std::function<void(bool)> OnTiles;

 public slots:
  void changed(const QString& aJson) {
    if (OnInputs) OnInputs(aJson);
  }
  void tiles(bool aOk) {
    if (OnTiles) OnTiles(aOk);
  }
};

}  // namespace tarvik::ui
