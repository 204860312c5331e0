// One desk of the school, as a program of its own: the program's own workspace, windows and
// school connection on a school server, driven the way a user at that desk would. The two-desk
// test starts two of these and watches what one desk's save does to the other's open search.
//
//   divize_desk watch CONNECTION CUSTOMER_ID LAST_NAME   prints "ready" once its search is
//       open and it is listening, then waits (10 s at most) until the customer's row shows
//       LAST_NAME; prints "seen <ms>" (from the save's commit, read from stdin) and exits 0.
//   divize_desk save CONNECTION CUSTOMER_ID LAST_NAME    opens the customer's record, types the
//       last name, presses Save; prints "saved <epoch ms>" and exits 0 when it is stored.

#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <iostream>

#include "shell/HandOffs.h"
#include "shell/Workspace.h"
#include "store/Db.h"
#include "store/SchoolChanges.h"
#include "support/TestWorld.h"
#include "widgets/ReportList.h"

namespace {

int fail(const char* why) {
    std::cout << "failed: " << why << std::endl;
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 5) {
        return fail("usage: divize_desk watch|save CONNECTION CUSTOMER_ID LAST_NAME");
    }
    const QString mode = args[1];
    const QString connection = args[2];
    const qint64 customer = args[3].toLongLong();
    const QString lastName = args[4];

    TestWorld world(connection);
    world.area().show();
    Workspace& ws = world.workspace();

    if (mode == QLatin1String("save")) {
        auto* record = ws.handOff<CustomerRecordHandOff>(QStringLiteral("frmCustomers"));
        if (!record || !record->showCustomer(customer)) {
            return fail("the record did not open");
        }
        QWidget* window = ws.find(QStringLiteral("frmCustomers"));
        auto* box = window->findChild<QLineEdit*>(QStringLiteral("txtLastName"));
        auto* save = window->findChild<QPushButton*>(QStringLiteral("cmdSave"));
        if (!box || !save) {
            return fail("no last name box or Save button");
        }
        box->selectAll();
        box->insert(lastName);
        QTest::mouseClick(save, Qt::LeftButton);
        const qint64 savedAt = QDateTime::currentMSecsSinceEpoch();
        Db db = ws.database().open();
        if (db.scalar(QStringLiteral("SELECT last_name FROM Customers WHERE id = ?"),
                      {Db::id(customer)})
                .toString() != lastName) {
            return fail("the save was not stored");
        }
        std::cout << "saved " << savedAt << std::endl;
        return 0;
    }

    if (mode != QLatin1String("watch")) {
        return fail("unknown mode");
    }
    ws.changes().start();
    QWidget* search = ws.show(QStringLiteral("Student_Search"));
    auto* list = search->findChild<ReportList*>(QStringLiteral("searchList"));
    QTest::mouseClick(search->findChild<QPushButton*>(QStringLiteral("Command1")),
                      Qt::LeftButton);
    QElapsedTimer waited;
    waited.start();
    while (ws.changes().state() != SchoolChanges::State::Listening) {
        if (waited.elapsed() > 10000) {
            return fail("not listening");
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    const int row = list->findId(customer);
    if (row < 0 || list->text(row, 0) == lastName) {
        return fail("the customer is not listed as before the save");
    }
    std::cout << "ready" << std::endl;
    bool seen = false;
    qint64 seenAt = 0;
    QObject::connect(&ws.changes(), &SchoolChanges::rowsChanged, &app, [&] {
        // The search's own handler ran first (it connected first); the row shows what it read.
        const int at = list->findId(customer);
        if (!seen && at >= 0 && list->text(at, 0) == lastName) {
            seen = true;
            seenAt = QDateTime::currentMSecsSinceEpoch();
        }
    });
    waited.restart();
    while (!seen && waited.elapsed() < 10000) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
    if (!seen) {
        return fail("the other desk's save never showed");
    }
    std::cout << "seen " << seenAt << std::endl;
    return 0;
}
