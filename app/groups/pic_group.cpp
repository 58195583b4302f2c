// " Ustawienia PIC ": the configuration-word editor of the PIC parts.
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <array>
#include <vector>

#include "app/family_group.h"
#include "chips/pic/pic_state.h"
#include "app/groups/pic_group.h"
#include "chips/pic/pic.h"
#include "chips/pic/pic18.h"
#include "core/panel_hooks.h"
#include "i18n/tr.h"

namespace tilvar::gui {

namespace {

QLineEdit* Field(QWidget* parent, const char* name, bool readOnly = true) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(name);
  e->setReadOnly(readOnly);
  return e;
}

}  // namespace

void BuildPicGroup(FamilyGroupHost& host) {
  QGroupBox* g = host.AddGroup("pPICSettings", U(T(" Ustawienia PIC ")));
  auto* grid = new QGridLayout;
  static_cast<QBoxLayout*>(g->layout())->addLayout(grid);

  // The three option lists with their labels.
  const char* listNames[3] = {"cbOSC", "cbCP", "cbBORV"};
  std::array<QComboBox*, 3> lists{};
  auto* lbOsc = new QLabel(U("OSC"), g);
  auto* lbCodeP = new QLabel(g);
  lbCodeP->setObjectName("lbCodeP");
  auto* lbBrownOut = new QLabel(g);
  lbBrownOut->setObjectName("lbBrownOut");
  QLabel* labels[3] = {lbOsc, lbCodeP, lbBrownOut};
  for (int k = 0; k < 3; ++k) {
    lists[k] = new QComboBox(g);
    lists[k]->setObjectName(listNames[k]);
    grid->addWidget(labels[k], k, 0);
    grid->addWidget(lists[k], k, 1);
    QObject::connect(lists[k], qOverload<int>(&QComboBox::activated), g, [&host, k](int index) {
      if (host.Guarded()) return;
      cbPICChange(host.session(), k, index);
      host.Render();
    });
  }

  // The eight configuration boxes (slot = the box's Tag) and "MCLRE +5V".
  const char* boxNames[8] = {"cbWDTE", "cbPWRTE", "cbMCLRE", "cbBODEN", "cbLVP", "cbCPD", "cbWRT", "cbDEBUG"};
  std::array<QCheckBox*, 8> boxes{};
  for (int k = 0; k < 8; ++k) {
    boxes[k] = new QCheckBox(g);
    boxes[k]->setObjectName(boxNames[k]);
    grid->addWidget(boxes[k], 3 + k / 2, k % 2);
    QObject::connect(boxes[k], &QCheckBox::clicked, g, [&host, k](bool on) {
      if (host.Guarded()) return;
      cbWDTEClick(host.session(), k + 1, on);
      host.Render();
    });
  }
  auto* mclre5 = new QCheckBox(U(T("MCLRE +5V")), g);
  mclre5->setObjectName("cbMCLRE5");
  grid->addWidget(mclre5, 7, 0);
  QObject::connect(mclre5, &QCheckBox::clicked, g, [&host](bool on) {
    if (host.Guarded()) return;
    cbMCLRE5Click(host.session(), on);
    host.Render();
  });

  // The values: ID (editable), configuration, words used, mask, blank sum, row and page.
  auto* id = Field(g, "edPIC_ID", false);
  id->setMaxLength(4);
  QObject::connect(id, &QLineEdit::textEdited, g, [&host](const QString& text) {
    edPIC_IDChange(host.session(), text.toStdString());
  });
  QObject::connect(id, &QLineEdit::editingFinished, g, [&host, id] {
    if (host.Guarded()) return;
    edPIC_IDExit(host.session());
    id->setText(U(PicOf(host.session()).edPIC_ID));
    winstat(host.session());
  });
  const char* fieldNames[6] = {"edPIC_cfg", "edPICRsize", "edPICcfgMask", "edPICbk", "edPICtype", "edPICtype2"};
  const char* fieldLabels[6] = {"CFG", "Rsize", "Mask", "Blank", "Typ", "Typ2"};
  std::array<QLineEdit*, 6> fields{};
  grid->addWidget(new QLabel(U("ID"), g), 8, 0);
  grid->addWidget(id, 8, 1);
  for (int k = 0; k < 6; ++k) {
    fields[k] = Field(g, fieldNames[k]);
    grid->addWidget(new QLabel(U(fieldLabels[k]), g), 9 + k, 0);
    grid->addWidget(fields[k], 9 + k, 1);
  }

  host.OnRender([=](const Session& s) {
    const PicState& p = PicOf(s);
    for (int k = 0; k < 3; ++k) {
      QStringList items;
      for (const std::string& n : p.lists[k].names) items << U(T(n.c_str()));
      if (lists[k]->count() != items.size() || [&] {
            for (int i = 0; i < items.size(); ++i)
              if (lists[k]->itemText(i) != items[i]) return true;
            return false;
          }()) {
        lists[k]->clear();
        lists[k]->addItems(items);
      }
      lists[k]->setCurrentIndex(p.lists[k].index);
    }
    lbOsc->setText(U("OSC"));
    lbCodeP->setText(U(T(p.lbCodeP.c_str())));
    lbBrownOut->setText(U(T(p.lbBrownOut.c_str())));
    lbBrownOut->setVisible(p.brownOutVisible);
    lists[2]->setVisible(p.brownOutVisible);
    for (int k = 0; k < 8; ++k) {
      boxes[k]->setText(U(T(p.boxCaption[k].c_str())));
      boxes[k]->setVisible(p.boxVisible[k]);
      boxes[k]->setChecked(p.boxChecked[k]);
    }
    mclre5->setChecked(s.controls.cbMCLRE5);
    mclre5->setEnabled(p.cbMCLRE5_enabled);
    if (!id->hasFocus()) id->setText(U(p.edPIC_ID));
    const std::string* values[6] = {&p.edPIC_cfg, &p.edPICRsize, &p.edPICcfgMask, &p.edPICbk, &p.edPICtype, &p.edPICtype2};
    for (int k = 0; k < 6; ++k) fields[k]->setText(U(*values[k]));
  });
}

}  // namespace tilvar::gui

namespace tilvar::gui {

// Seven groups of sixteen boxes named after the register pair and the bit
// (cbPIC18_0015 is bit 15 of 0x300000); boxes without a function say "Bit n"
// and stay disabled. A checked box is its configuration bit set in the
// buffer, which a program run writes and a read fills.
void BuildPic18fPage(FamilyGroupHost& host, QWidget* page) {
  constexpr int kRegs[] = {0x00, 0x02, 0x04, 0x06, 0x08, 0x0A, 0x0C};
  auto* outer = new QGridLayout(page);
  int column = 0;
  std::vector<std::pair<QCheckBox*, const Pic18Box*>> named;
  for (int reg : kRegs) {
    auto* box = new QGroupBox(QString::asprintf(" 0x3000%02X ", reg), page);
    auto* l = new QVBoxLayout(box);
    for (int bit = 15; bit >= 0; --bit) {
      const Pic18Box* b = Pic18BoxAt(reg, bit);
      auto* cb = new QCheckBox(b ? U(b->caption) : U(T("Bit ")) + QString::number(bit), box);
      cb->setObjectName(QString::asprintf("cbPIC18_%02X%02d", reg, bit));
      cb->setEnabled(b != nullptr);
      l->addWidget(cb);
      if (!b) continue;
      named.emplace_back(cb, b);
      QObject::connect(cb, &QCheckBox::clicked, box, [&host, b](bool on) {
        if (host.Guarded()) return;
        cbPIC18Click(host.session(), *b, on);
        host.Render();
      });
    }
    outer->addWidget(box, 0, column++);
  }
  auto* edit = new QLineEdit(page);
  edit->setObjectName("edPIC18");
  edit->setReadOnly(true);
  auto* button = new QPushButton(U("Button12"), page);
  button->setObjectName("Button12");
  QObject::connect(button, &QPushButton::clicked, edit, [edit] { edit->setText(QString::asprintf(" 0x%.2X", 1024)); });
  outer->addWidget(edit, 1, 0, 1, 3);
  outer->addWidget(button, 1, 3);
  host.OnRender([named](const Session& s) {
    for (const auto& [cb, b] : named) cb->setChecked(Pic18BoxChecked(s, *b));
  });
}

}  // namespace tilvar::gui
