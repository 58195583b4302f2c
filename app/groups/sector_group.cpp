// The sector-protection group: the MXIC sector grid with its three tools and
// the ST/EON four-step panel gbUnprotect. (The sector-size group
// p29CxxxSetting is the EEPROM family's, shared.)
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QTableWidget>

#include <algorithm>
#include <array>
#include <functional>

#include "app/family_group.h"
#include "chips/jedec/jedec_state.h"
#include "chips/jedec/sector_protect.h"
#include "core/family.h"
#include "i18n/tr.h"

namespace tilvar::gui {

namespace {

QPushButton* ToolButton(FamilyGroupHost& host, QWidget* parent, const char* objectName, const char* caption,
                        const char* tool, std::function<void(Session&)> before = {}) {
  auto* b = new QPushButton(U(caption), parent);
  b->setObjectName(objectName);
  QObject::connect(b, &QPushButton::clicked, parent, [&host, tool, before] {
    Session& s = host.session();
    if (before) before(s);
    if (const Tool* t = FindTool(s, tool)) host.RunTool(*t);
    host.Render();
  });
  return b;
}

void BuildProtectionGroup(FamilyGroupHost& host) {
  QGroupBox* g = host.AddGroup("pMXICF29040", U(T(" MXIC-29Fxxx Blokada sektorów  ")));

  // MXIC: the grid, its header row written once, and the three tools.
  auto* mxic = new QWidget(g);
  auto* mxicLayout = new QVBoxLayout(mxic);
  mxicLayout->setContentsMargins(0, 0, 0, 0);
  auto* grid = new QTableWidget(1, 1, mxic);
  grid->setObjectName("sgMXICF29SecVfyF29");
  grid->horizontalHeader()->hide();
  grid->verticalHeader()->hide();
  grid->horizontalHeader()->setStretchLastSection(true);
  grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid->setSelectionMode(QAbstractItemView::SingleSelection);
  grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid->setFont(QFont("Monospace"));
  auto* header = new QTableWidgetItem(U(T(kSectorGridHeader)));
  header->setFlags(Qt::ItemIsEnabled);
  grid->setItem(0, 0, header);
  mxicLayout->addWidget(grid);
  auto* buttons = new QHBoxLayout;
  // "Zablokuj" acts on the row selected now: none, or the header, is told so.
  const auto selectedRow = [grid](Session& s) {
    const auto rows = grid->selectionModel()->selectedRows();
    MxicOf(s).selectedRow = rows.isEmpty() ? -1 : rows.front().row();
  };
  auto* read = ToolButton(host, mxic, "btMxicRead", T("Odczytaj"), "sector-read");
  auto* lock = ToolButton(host, mxic, "btMxicProtect", T("Zablokuj"), "sector-protect", selectedRow);
  auto* unlock = ToolButton(host, mxic, "btMxicUnprotect", T("Odblokuj"), "sector-unprotect");
  buttons->addWidget(read);
  buttons->addWidget(lock);
  buttons->addWidget(unlock);
  mxicLayout->addLayout(buttons);
  g->layout()->addWidget(mxic);

  // ST / EON: the four steps and Reset.
  auto* steps = new QGroupBox(U(T("Zabezpieczenie sektora")), g);
  steps->setObjectName("gbUnprotect");
  auto* stepsLayout = new QVBoxLayout(steps);
  const char* names[] = {"btSectorProtectAll", "btVerifySectorProtectAll", "btSectorUnprotectAll",
                         "btVerifySectorUnprotectAll"};
  const char* captions[] = {T("1. Zabezpiecz wszystkie"), T("2. Weryfikuj zabezpieczone"),
                            T("3. Wszystkie nie zabezpieczone"), T("4. Weryfikuj nie zabezpieczone")};
  const char* tools[] = {"protect-all", "verify-protected", "unprotect-all", "verify-unprotected"};
  std::array<QPushButton*, 4> step{};
  for (size_t k = 0; k < 4; ++k) {
    step[k] = ToolButton(host, steps, names[k], captions[k], tools[k]);
    step[k]->setEnabled(false);
    stepsLayout->addWidget(step[k]);
  }
  auto* reset = new QPushButton(U(T("Reset")), steps);
  reset->setObjectName("btResetStep");
  QObject::connect(reset, &QPushButton::clicked, steps, [&host] {
    btResetStepClick(host.session());
    host.Render();
  });
  stepsLayout->addWidget(reset);
  steps->setVisible(false);
  g->layout()->addWidget(steps);

  host.OnRender([=](const Session& s) {
    const bool isMxic = s.profile.DeviceType == DeviceType::JedecMxic;
    mxic->setVisible(isMxic);
    const int rows = std::max(1, JedecGroupOf(s).sgMXICF29SecVfyF29_rows);
    if (grid->rowCount() != rows) grid->setRowCount(rows);
    for (int r = 1; r < rows; ++r) {
      const size_t k = static_cast<size_t>(r - 1);
      const QString text = k < MxicOf(s).rows.size() ? U(MxicOf(s).rows[k]) : QString();
      if (auto* item = grid->item(r, 0)) {
        item->setText(text);
      } else {
        grid->setItem(r, 0, new QTableWidgetItem(text));
      }
    }
    lock->setEnabled(MxicOf(s).lockButtonsEnabled);
    unlock->setEnabled(MxicOf(s).lockButtonsEnabled);
    steps->setVisible(s.controls.gbUnprotect_visible);
    for (size_t k = 0; k < 4; ++k) step[k]->setEnabled(s.controls.gbUnprotect_visible && MxicOf(s).stepEnabled[k]);
  });
}

}  // namespace

void BuildSectorGroups(FamilyGroupHost& host) {
  BuildProtectionGroup(host);
}

}  // namespace tilvar::gui
