#include <QApplication>
#include <QProcess>
#include <QSqlQuery>
#include <QtTest>

#include "DataSignals.h"
#include "LoginAccess.h"
#include "SystemWorker.h"
#include "TestSupport.h"

using orlun_data::DataSignals;
using orlun_data::DataStore;
using orlun_data::UserData;

Q_DECLARE_METATYPE(DataStore::Failure)

namespace {

DataStore &store()
{
    return DataStore::_instance();
}

bool addAccount(const QString &name, const QString &description = QString())
{
    return hostUsers().addUser(
        {name, "Local#1", orlun_data::OrdinaryUserType, orlun_data::AllFunctions, description, {}});
}

// What this client holds of the accounts and the catalog, in one line.
QString held()
{
    QStringList parts;
    for (const orlun_data::UserInfo &info : hostUsers().getAllUsers(QString())) {
        QStringList res;
        for (const orlun_data::UserResInfo &grant : hostUsers().getUserRes(info.userName))
            res.append(grant.resId);
        parts.append(info.userName + ':' + info.userDescribe + ':' + res.join(','));
    }
    for (const vms_sdk::DevInfo &device : hostDevs().getAllDevices()) {
        QStringList names;
        for (const vms_sdk::DevChannelInfo &channel : hostDevs().getDevChannels(device.devId))
            names.append(channel.channelName);
        parts.append(device.devId + '=' + names.join(','));
    }
    return parts.join(' ');
}

// Another workstation on the same database (store_helper client).
struct OtherClient
{
    QProcess process;

    bool start()
    {
        process.start(QStringLiteral(STORE_HELPER), {"client", serverStoreUrl()});
        return process.waitForStarted() && answer() == "ready";
    }
    void send(const QString &command) { process.write(command.toUtf8() + '\n'); }
    QString answer()
    {
        while (!process.canReadLine() && process.waitForReadyRead(10000)) {
        }
        return QString::fromUtf8(process.readLine()).trimmed();
    }
    QString run(const QString &command) { return send(command), answer(); }
    ~OtherClient() { process.closeWriteChannel(), process.waitForFinished(); }
};

int storedAccounts(const QString &foldedName)
{
    QSqlQuery query(store().database());
    query.prepare("SELECT count(*) FROM users WHERE lower(name) = ?");
    query.addBindValue(foldedName);
    return query.exec() && query.next() ? query.value(0).toInt() : -1;
}

} // namespace

// What only a store that several clients share does, with a second client
// in another process.
class tst_SharedStore : public QObject
{
    Q_OBJECT

private slots:
    void init() { resetHostForTest(); }

    void anotherClientsChangesArriveWithinASecond_data();
    void anotherClientsChangesArriveWithinASecond();
    void editOfAnOutdatedCopyIsRefused();
    void settingsChangedElsewhereReachTheWorker();
    void concurrentAddsOfOneNameGiveOneAccount();
    void lostConnectionFailsTheWriteAndTheNextOneReconnects();
    void schemaIsCreatedAndMigrated_data();
    void schemaIsCreatedAndMigrated();
    void passwordInTheUrlIsRefused();
};

void tst_SharedStore::anotherClientsChangesArriveWithinASecond_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("announcedBy");
    QTest::addColumn<QString>("expected");
    auto row = [](const char *name, const QString &command, const QString &by,
                  const QString &expected) {
        QTest::newRow(name) << command << by << expected;
    };
    // Here beforehand: account "dave" with grant d1#0, device d1 with two channels.
    row("add account", "add erin", "signalUsersChanged", "dave::d1#0 erin:: d1=d1-1,d1-2");
    row("edit account", "edit dave night", "signalUsersChanged", "dave:night:d1#0 d1=d1-1,d1-2");
    row("grant", "grant dave d1#1", "signalUsersChanged", "dave::d1#1 d1=d1-1,d1-2");
    row("delete account", "delete dave", "signalUsersChanged", "d1=d1-1,d1-2");
    row("add device", "device d2 1", "signalAddDevice", "dave::d1#0 d1=d1-1,d1-2 d2=d2-1");
    row("rename channel", "rename d1 1 Gate", "signalUpdateDevChannels", "dave::d1#0 d1=d1-1,Gate");
    // The grant of the deleted channel goes with it.
    row("delete channel", "delchannel d1 0", "signalDeleteChannels", "dave:: d1=d1-2");
}

void tst_SharedStore::anotherClientsChangesArriveWithinASecond()
{
    QFETCH(QString, command);
    QFETCH(QString, announcedBy);
    QFETCH(QString, expected);
    QVERIFY(hostDevs().addDevice({"d1", "d1", {}, 0, {}, 0, 0, 0, 2, {}}));
    QVERIFY(addAccount("dave"));
    QVERIFY(hostUsers().setUserRes("dave", {{"d1#0", 0}}));
    QVERIFY(hostUsers().updateUser(hostUsers().getUserInfo("dave")));
    const QString before = held();
    const QMetaObject &meta = DataSignals::staticMetaObject;
    int signal = meta.methodCount();
    while (--signal >= 0 && meta.method(signal).name() != announcedBy) {
    }
    QVERIFY(signal >= 0);
    QSignalSpy announced(&DataSignals::_instance(), "2" + meta.method(signal).methodSignature());

    OtherClient other;
    QVERIFY(other.start());
    QCOMPARE(other.run(command), "ok");
    QTRY_COMPARE_WITH_TIMEOUT(held(), expected, 1000);
    QVERIFY(before != expected);
    QCOMPARE(announced.count(), 1);
}

void tst_SharedStore::editOfAnOutdatedCopyIsRefused()
{
    QVERIFY(addAccount("carol", "desk"));
    // The form shows carol; meanwhile another workstation edits her.
    orlun_data::UserInfo shown = hostUsers().getUserInfo("carol");
    OtherClient other;
    QVERIFY(other.start());
    QCOMPARE(other.run("edit carol remote"), "ok");
    // Listing is no reading of the account (the form lists while it edits).
    QTRY_COMPARE_WITH_TIMEOUT(hostUsers().getAllUsers(QString()).value(0).userDescribe,
                              QStringLiteral("remote"), 1000);

    // Offering carol a gesture looks her up, but not as the copy being edited.
    QTimer::singleShot(0, [] { QApplication::activeModalWidget()->close(); });
    orlun_login::LoginAccess::_instance().addUserGesture(nullptr, "carol");
    shown.userDescribe = "local";
    QVERIFY(!hostUsers().updateUser(shown));
    QCOMPARE(hostUsers().lastError(), UserData::ChangedElsewhere);
    QVERIFY(hostUsers().lastErrorText().contains("another workstation"));
    // The other workstation's edit of its outdated copy is refused in turn.
    QVERIFY(hostUsers().updateUser(hostUsers().getUserInfo("carol")));
    QVERIFY(other.run("edit carol again").startsWith("refused"));
    hostUsers().reload();
    QCOMPARE(hostUsers().getUserInfo("carol").userDescribe, "remote");
}

void tst_SharedStore::settingsChangedElsewhereReachTheWorker()
{
    auto &worker = orlun_worker::SystemWorker::_instance();
    const int project = worker.getUserProject() + 1;
    OtherClient other;
    QVERIFY(other.start());
    QCOMPARE(other.run(QStringLiteral("project %1").arg(project)), "ok");
    QTRY_COMPARE_WITH_TIMEOUT(worker.getUserProject(), project, 1000);
}

void tst_SharedStore::concurrentAddsOfOneNameGiveOneAccount()
{
    OtherClient first, second;
    QVERIFY(first.start() && second.start());
    first.send("add bob");
    second.send("add Bob");
    QStringList answers{first.answer(), second.answer()};
    answers.sort();
    QCOMPARE(answers.first(), "ok");
    QVERIFY2(answers.last().contains("taken at another workstation"), qPrintable(answers.last()));
    QCOMPARE(storedAccounts("bob"), 1);
    QTRY_COMPARE_WITH_TIMEOUT(hostUsers().getAllUsers(QString()).size(), 1, 1000);
    // Nor can this client add it, though it may not have heard yet.
    QVERIFY(!addAccount("BOB"));
    QCOMPARE(hostUsers().lastError(), UserData::NameTaken);
}

void tst_SharedStore::lostConnectionFailsTheWriteAndTheNextOneReconnects()
{
    QSqlQuery query(store().database());
    QVERIFY(query.exec("SELECT pg_backend_pid()") && query.next());
    const QString error = runOnServer(
        QString(), {QStringLiteral("SELECT pg_terminate_backend(%1)").arg(query.value(0).toInt())});
    QVERIFY2(error.isEmpty(), qPrintable(error));
    OtherClient other;
    QVERIFY(other.start());
    QCOMPARE(other.run("add zed"), "ok");

    QVERIFY(hostUsers().setUserRes("eve", {{"d1#0", 0}}));
    QVERIFY(!addAccount("eve"));
    QCOMPARE(store().lastFailure(), DataStore::ConnectionLost);
    QVERIFY(hostUsers().lastErrorText().contains("connection"));
    QVERIFY(!hostUsers().isUserExist("eve"));

    // The retry goes through whole, and what was missed meanwhile arrives.
    QVERIFY(hostUsers().setUserRes("eve", {{"d1#0", 0}}));
    QVERIFY2(addAccount("eve"), qPrintable(hostUsers().lastErrorText()));
    QTRY_COMPARE_WITH_TIMEOUT(held(), QStringLiteral("zed:: eve::d1#0"), 1000);
    QCOMPARE(storedAccounts("eve"), 1);
}

void tst_SharedStore::schemaIsCreatedAndMigrated_data()
{
    // Run on the store init() created, closed.
    QTest::addColumn<QString>("before");
    QTest::addColumn<DataStore::Failure>("failure");
    QTest::newRow("version 1") << "ALTER TABLE users DROP COLUMN version;"
                                  "DROP INDEX idx_users_name_folded;"
                                  "UPDATE schema_version SET version = 1;"
                                  "INSERT INTO users (name, pwd) VALUES ('bob', 'Old#pw1')"
                               << DataStore::NoFailure;
    QTest::newRow("newer client") << "UPDATE schema_version SET version = 99" << DataStore::TooNew;
}

void tst_SharedStore::schemaIsCreatedAndMigrated()
{
    QFETCH(QString, before);
    QFETCH(DataStore::Failure, failure);
    store().close();
    const QString error = runOnServer(QUrl(serverStoreUrl()).path().mid(1), before.split(';'));
    QVERIFY2(error.isEmpty(), qPrintable(error));

    QCOMPARE(store().open(serverStoreUrl()), failure == DataStore::NoFailure);
    QCOMPARE(store().lastFailure(), failure);
    if (failure != DataStore::NoFailure)
        return;
    QSqlQuery query(store().database());
    QVERIFY(query.exec("SELECT version FROM schema_version") && query.next());
    QCOMPARE(query.value(0).toInt(), int(DataStore::SchemaVersion));
    // Accounts of the old schema can be edited, and names stay unique
    // ignoring case in the store itself.
    orlun_data::UserInfo bob = hostUsers().getUserInfo("bob");
    bob.userDescribe = "kept";
    QVERIFY2(hostUsers().updateUser(bob), qPrintable(hostUsers().lastErrorText()));
    QVERIFY(!query.exec("INSERT INTO users (name) VALUES ('BOB')"));
}

void tst_SharedStore::passwordInTheUrlIsRefused()
{
    QVERIFY(!store().open("postgresql://orlun:s3cret@127.0.0.1:1/orlun"));
    QCOMPARE(store().lastFailure(), DataStore::CannotOpen);
    QVERIFY(store().lastErrorText().contains("pgpass"));
    QVERIFY(!store().lastErrorText().contains("s3cret"));
}

QTEST_MAIN(tst_SharedStore)
#include "tst_SharedStore.moc"
