"""Cases of the include check on a small fixture tree: the tree as it is
passes; each case adds or changes one file and expects exactly its faults."""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
FIXTURE = os.path.join(HERE, 'fixture')
CHECKER = os.path.join(HERE, '..', '..', 'tools', 'layercheck', 'layercheck.py')

# (name, files written over the fixture, expected fault lines)
CASES = [
    ('fixture as it is', {}, []),
    ('include of a library not depended on',
     {'receipt/wrong.cpp': '#include "receipt/total.h"\n\n#include "fiscal/printer.h"\n'},
     ['receipt/wrong.cpp:3: #include "fiscal/printer.h": vendra_receipt does not depend on vendra_fiscal '
      '(folder fiscal/)']),
    ('include of a library reached only through a dependency',
     {'fiscal/driver/deep.cpp': '#include "core/value.h"\n'},
     []),
    ('driver folder on the shared services of a sibling folder',
     {'fiscal/serial/CMakeLists.txt': 'vendra_library(fiscalserial DEPS vendra_fiscal)\n',
      'fiscal/serial/port.h': '#pragma once\n',
      'fiscal/driver/CMakeLists.txt': 'vendra_library(fiscaldriver DEPS vendra_fiscalserial vendra_fiscal)\n',
      'fiscal/driver/uses.cpp': '#include "fiscal/serial/port.h"\n'},
     []),
    ('sibling folders that need each other',
     {'fiscal/serial/CMakeLists.txt': 'vendra_library(fiscalserial DEPS vendra_fiscaldriver vendra_fiscal)\n',
      'fiscal/driver/CMakeLists.txt': 'vendra_library(fiscaldriver DEPS vendra_fiscalserial vendra_fiscal)\n'},
     ['fiscal/driver/CMakeLists.txt: vendra_fiscaldriver (layer 7) depends on vendra_fiscalserial (layer 7), '
      'which is not below it',
      'fiscal/serial/CMakeLists.txt: vendra_fiscalserial (layer 7) depends on vendra_fiscaldriver (layer 7), '
      'which is not below it']),
    ('include of a folder that is no library',
     {'tools/sim/sim.h': '#pragma once\n', 'receipt/sim.cpp': '#include "tools/sim/sim.h"\n'},
     ['receipt/sim.cpp:1: #include "tools/sim/sim.h": tools/sim is not a library']),
    ('dependency pointing up the layers',
     {'core/CMakeLists.txt': 'vendra_library(core DEPS vendra_receipt)\n'},
     ['core/CMakeLists.txt: vendra_core (layer 2) depends on vendra_receipt (layer 5), which is not below it']),
    ('dependency on a library of the same layer',
     {'devices/CMakeLists.txt': 'vendra_library(devices DEPS vendra_fiscal)\n',
      'devices/scale.cpp': '#include "fiscal/printer.h"\n'},
     ['devices/CMakeLists.txt: vendra_devices (layer 7) depends on vendra_fiscal (layer 7), which is not below it']),
    ('folder missing from the layer list',
     {'stray/CMakeLists.txt': 'vendra_library(stray DEPS vendra_core)\n'},
     ['stray/CMakeLists.txt: stray is not in the layer list']),
    ('dependency nothing builds',
     {'receipt/CMakeLists.txt': 'vendra_library(receipt DEPS vendra_core vendra_discount)\n'},
     ['receipt/CMakeLists.txt: vendra_receipt depends on vendra_discount, which no folder builds']),
    ('executable linking its libraries',
     {'app/CMakeLists.txt': 'add_executable(prog main.cpp)\ntarget_link_libraries(prog PRIVATE vendra_receipt)\n',
      'app/main.cpp': '#include "receipt/total.h"\n#include "fiscal/printer.h"\n'},
     ['app/main.cpp:2: #include "fiscal/printer.h": prog does not depend on vendra_fiscal (folder fiscal/)']),
    ('file of a sub-folder that builds no library of its own',
     {'engine/modules/steps.cpp': '#include "engine/area.h"\n#include "fiscal/printer.h"\n'},
     ['engine/modules/steps.cpp:2: #include "fiscal/printer.h": vendra_engine does not depend on vendra_fiscal '
      '(folder fiscal/)']),
    ('engine area including the engine object\'s header',
     {'engine/area.cpp': '#include "engine/area.h"\n#include "engine/cash.h"\n'},
     ['engine/area.cpp:2: #include "engine/cash.h": only the engine object\'s own files include it']),
    ('module step under the engine including it',
     {'engine/modules/steps.cpp': '#include "engine/cash.h"\n'},
     ['engine/modules/steps.cpp:1: #include "engine/cash.h": only the engine object\'s own files include it']),
    ('engine object\'s own files and the code queue including it',
     {'engine/cash_window.cpp': '#include "engine/cash.h"\n',
      'engine/cashwindowengine.cpp': '#include "engine/cash.h"\n',
      'engine/cashitemqueue.cpp': '#include "engine/cash.h"\n'},
     []),
    ('friend in the engine object\'s header',
     {'engine/cash.h': '#pragma once\n\nclass Cash\n{\n    friend class Area;\n};\n'},
     ['engine/cash.h:5: an engine header declares a friend']),
    ('friend in an area header',
     {'engine/area.h': '#pragma once\n\nclass Area\n{\n    friend bool operator==(const Area &, const Area &);\n};\n'},
     ['engine/area.h:5: an engine header declares a friend']),
    ('areas in their order, the desk services under them and the files built on them',
     {'engine/login.h': '#pragma once\n\n#include "engine/salestate.h"\n',
      'engine/salestate.h': '#pragma once\n',
      'engine/printerstatus.cpp': '#include "engine/salestate.h"\n#include "engine/area.h"\n',
      'engine/shiftreports.cpp': '#include "engine/shiftreports.h"\n#include "engine/login.h"\n',
      'engine/receiptclose.cpp': '#include "engine/receiptclose.h"\n#include "engine/dataactivation.h"\n'
                                 '#include "receiptbooking.h"\n#include "engine/registration.h"\n',
      'engine/paymententry.cpp': '#include "engine/receiptclose.h"\n#include "engine/shiftreports.h"\n',
      'engine/settingsreader.cpp': '#include "engine/paymententry.h"\n#include "engine/login.h"\n',
      'engine/deviceinput.h': '#pragma once\n\n#include "engine/registration.h"\n',
      'engine/cash_window.cpp': '#include "engine/cash.h"\n#include "engine/paymententry.h"\n',
      'engine/modules/steps.cpp': '#include "engine/receiptclose.h"\n',
      'engine/cash.h': '#pragma once\n\nclass Cash\n{\n    SaleState sale_;\n    Login login_{frame_, sale_};\n'
                       '    DataActivation dataActivation_;\n    ShiftReports shiftReports_;\n'
                       '    Registration registration_;\n    ReceiptBooking booking_;\n    ReceiptClose close_;\n'
                       '    PaymentEntry payment_;\n    ModuleHooks moduleHooks_;\n'
                       '    Registration &registration() { return registration_; }\n};\n'},
     []),
    ('area including an area above it',
     {'engine/shiftreports.cpp': '#include "engine/shiftreports.h"\n#include "engine/login.h"\n'
                                 '#include "engine/registration.h"\n',
      'engine/receiptbooking.cpp': '#include "receiptbooking.h"\n#include "paymententry.h"\n',
      'engine/login.h': '#pragma once\n\n#include "engine/dataactivation.h"\n'},
     ['engine/login.h:3: #include "engine/dataactivation.h": Login includes DataActivation, '
      'which stands above it in the area order',
      'engine/receiptbooking.cpp:2: #include "paymententry.h": ReceiptBooking includes PaymentEntry, '
      'which stands above it in the area order',
      'engine/shiftreports.cpp:3: #include "engine/registration.h": ShiftReports includes Registration, '
      'which stands above it in the area order']),
    ('desk service including an area',
     {'engine/salestate.cpp': '#include "engine/salestate.h"\n#include "engine/login.h"\n',
      'engine/area.h': '#pragma once\n\n#include "engine/paymententry.h"\n\nclass Area\n{\n};\n'},
     ['engine/area.h:3: #include "engine/paymententry.h": a desk service includes no area (PaymentEntry)',
      'engine/salestate.cpp:2: #include "engine/login.h": a desk service includes no area (Login)']),
    ('area or desk service including a file built on the areas',
     {'engine/registration.cpp': '#include "engine/registration.h"\n#include "engine/cashitemqueue.h"\n',
      'engine/salestate.h': '#pragma once\n\n#include "engine/modules/steps.h"\n'},
     ['engine/registration.cpp:2: #include "engine/cashitemqueue.h": Registration includes a file built on the areas',
      'engine/salestate.h:3: #include "engine/modules/steps.h": a desk service includes a file built on the areas']),
    ('engine object declaring an area member after one above it',
     {'engine/cash.h': '#pragma once\n\nclass Cash\n{\n    Login login_{frame_, sale_};\n'
                       '    Registration registration_;\n    PaymentEntry payment_;\n    ReceiptBooking booking_;\n'
                       '    ReceiptClose close_;\n    ShiftReports shiftReports_;\n};\n'},
     ['engine/cash.h:8: booking_ (ReceiptBooking) is declared after payment_ (PaymentEntry), '
      'which stands above it in the area order',
      'engine/cash.h:9: close_ (ReceiptClose) is declared after payment_ (PaymentEntry), '
      'which stands above it in the area order',
      'engine/cash.h:10: shiftReports_ (ShiftReports) is declared after payment_ (PaymentEntry), '
      'which stands above it in the area order']),
    ('window including the engine object\'s header',
     {'ui/window.h': '#pragma once\n\n#include "engine/area.h"\n#include "engine/cash.h"\n'},
     ['ui/window.h:4: #include "engine/cash.h": the window reaches the engine through its window face']),
]


def run_checker(root):
    done = subprocess.run([sys.executable, CHECKER, root], capture_output=True, text=True)
    faults = [line for line in done.stdout.splitlines() if not line.endswith('include fault(s)')]
    return done.returncode, faults


class LayerCheckCases(unittest.TestCase):
    def test_cases(self):
        for name, files, expected in CASES:
            with self.subTest(name), tempfile.TemporaryDirectory() as scratch:
                root = os.path.join(scratch, 'tree')
                shutil.copytree(FIXTURE, root)
                for path, text in files.items():
                    os.makedirs(os.path.dirname(os.path.join(root, path)), exist_ok=True)
                    with open(os.path.join(root, path), 'w', encoding='utf-8') as f:
                        f.write(text)
                code, faults = run_checker(root)
                self.assertEqual(faults, expected)
                self.assertEqual(code, 1 if expected else 0)


if __name__ == '__main__':
    unittest.main()
