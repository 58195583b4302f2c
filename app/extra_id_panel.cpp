#include "app/extra_id_panel.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>

#include "app/family_group.h"

namespace tilvar::gui {

namespace {

QGroupBox* BuildPanel(QWidget* parent, const ExtraIdPanel& p) {
  auto* panel = new QGroupBox(U(p.title), parent);
  panel->setObjectName(U(p.objectName));
  panel->setAutoFillBackground(true);
  auto* l = new QGridLayout(panel);
  int k = 0;
  for (const ExtraIdPanel::Field& f : p.fields) {
    auto* e = new QLineEdit(panel);
    e->setObjectName(U(f.objectName));
    e->setReadOnly(true);
    l->addWidget(e, k / 2, k % 2);
    ++k;
  }
  // "pPICdeviceID" closes with "btnPICdeviceIDOK".
  const QString bare = p.objectName.size() > 1 && p.objectName[0] == 'p' ? U(p.objectName.substr(1)) : U(p.objectName);
  auto* ok = new QPushButton(QStringLiteral("OK"), panel);
  ok->setObjectName(QStringLiteral("btn") + bare + QStringLiteral("OK"));
  QObject::connect(ok, &QPushButton::clicked, panel, &QWidget::hide);
  l->addWidget(ok, (k + 1) / 2, 1);
  panel->setGeometry(140, 210, 330, 110);
  panel->hide();
  return panel;
}

}  // namespace

QGroupBox* ShowExtraIdPanel(QWidget* parent, const ExtraIdPanel& p) {
  auto* panel = parent->findChild<QGroupBox*>(U(p.objectName), Qt::FindDirectChildrenOnly);
  if (!panel) panel = BuildPanel(parent, p);
  panel->setTitle(U(p.title));
  for (const ExtraIdPanel::Field& f : p.fields)
    if (auto* e = panel->findChild<QLineEdit*>(U(f.objectName))) e->setText(U(f.text));
  panel->setVisible(p.visible);
  if (p.visible) panel->raise();
  return panel;
}

}  // namespace tilvar::gui
