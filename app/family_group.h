// What a family's settings group in the window is given to build itself: the
// session, a place for its group boxes, a refresh callback after every panel
// computation, and the tool-run frame for its buttons. Each family's builder
// lives in app/groups/ and is named once in app/family_groups.cpp.
#pragma once
#include <QGroupBox>
#include <QString>
#include <functional>
#include <string>

#include "core/family.h"
#include "core/session.h"

class QWidget;

namespace tilvar::gui {

class FamilyGroupHost {
 public:
  virtual ~FamilyGroupHost() = default;
  virtual Session& session() = 0;
  // A settings group with an object name; winstat shows the one whose name
  // it picks and gives it its caption (an empty caption: title stays).
  virtual QGroupBox* AddGroup(const char* objectName, const QString& title) = 0;
  // A widget beside the groups (options several families share).
  virtual void AddLoose(QWidget* widget) = 0;
  // Called after every panel computation, with the controls guarded (a
  // programmatic change does not call the control's handler).
  virtual void OnRender(std::function<void(const Session&)> render) = 0;
  // The panel recomputed and drawn (after a control changed the selection).
  virtual void Render() = 0;
  // True while the window itself is setting controls.
  virtual bool Guarded() const = 0;
  // Runs a tool in the frame of the commands (disabled controls, the virtual
  // chip saved afterwards).
  virtual void RunTool(const Tool& tool) = 0;
  // The parent for widgets that are not in a group.
  virtual QWidget* Area() = 0;
};

using GroupBuilder = void (*)(FamilyGroupHost& host);

// Builds every family's groups in menu order of the families.
void BuildFamilyGroups(FamilyGroupHost& host);

// Widgets' texts from the core's UTF-8 strings.
inline QString U(const std::string& s) { return QString::fromStdString(s); }
inline QString U(const char* s) { return QString::fromUtf8(s); }

}  // namespace tilvar::gui
