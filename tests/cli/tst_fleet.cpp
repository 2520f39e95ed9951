// A fleet from the command line: the record of every action, history and inventory read back by a
// real CSV parser, staged roll-outs against units that reject the image, lists of units, and a
// simulated fleet behind TCP that gets what a unit on its pty gets.
#include "protocol/ActionTrace.h"
#include "testsupport/RemoteUnits.h"
#include "testsupport/TestSupport.h"
#include "ticket/SettingsCodec.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <signal.h>

namespace {
struct Run {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
    QJsonObject json() const { return QJsonDocument::fromJson(out).object(); }
};

// tqmanage-cli to the end; during() may act on it while it runs; input goes to its standard input.
Run cli(const QStringList &arguments, std::function<void(QProcess &)> during = {}, const QByteArray &input = {})
{
    QProcess process;
    process.start(QStringLiteral(TQ_CLI_PATH), arguments);
    process.waitForStarted();
    process.write(input);
    process.closeWriteChannel();
    if (during)
        during(process);
    process.waitForFinished(90000);
    return {TestSupport::exitCodeOf(process, -9), process.readAllStandardOutput(),
            process.readAllStandardError()};
}

QString sha256Hex(const QByteArray &bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

// What a simulator received for one action: the commands of these verbs, as sent.
QString sentHash(const SimUnderTest &sim, const QStringList &verbs)
{
    QByteArray bytes;
    for (const QJsonObject &e : sim.journal("rx"))
        if (verbs.contains(e.value("text").toString().left(4)))
            bytes += QByteArray::fromHex(e.value("hex").toString().toLatin1());
    return sha256Hex(bytes);
}

QList<QJsonObject> recordOf(const QString &path)
{
    QList<QJsonObject> lines;
    for (const QByteArray &line : TestSupport::contentOf(path).split('\n'))
        if (!line.isEmpty())
            lines << QJsonDocument::fromJson(line).object(); // an empty object: a line that did not parse
    return lines;
}

// CSV as Python's csv module reads it.
QJsonArray parseCsv(const QByteArray &csv)
{
    QProcess python;
    python.start("python3", {"-c", "import csv, io, json, sys\n"
                                   "print(json.dumps(list(csv.reader(io.TextIOWrapper(sys.stdin.buffer, encoding='utf-8', newline='')))))"});
    python.write(csv);
    python.closeWriteChannel();
    python.waitForFinished(30000);
    return QJsonDocument::fromJson(python.readAllStandardOutput()).array();
}

QStringList portsOf(const std::vector<std::unique_ptr<SimUnderTest>> &sims)
{
    QStringList args;
    for (const auto &sim : sims)
        args << "--port" << sim->port();
    return args;
}
} // namespace

class tst_Fleet : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(Dir.isValid());
        SettingsCodec::Settings s;
        s.lines[0] = "ATPW+0+N+M+欢迎光临+SIZE:B+OK";
        s.typeNames[1] = "普通";
        s.networkIdIndex = 42;
        Settings = Dir.filePath("shop.ini");
        QVERIFY(TestSupport::writeFile(Settings, SettingsCodec::encode(s)));
        Image = Dir.filePath("image.bin");
        QVERIFY(TestSupport::writeFile(Image, TestSupport::randomBytes(3000, 28)));
    }

    // The record after each verb: one line per action, with the hashes of what the unit really got.
    void record_data()
    {
        QTest::addColumn<QString>("verb");
        QTest::addColumn<QStringList>("simOptions");
        QTest::addColumn<int>("signal"); // sent once the units are busy; 0: none
        QTest::addColumn<QStringList>("actions"); // per unit, "action result"
        QTest::addColumn<int>("exitCode");
        QTest::newRow("apply") << "apply" << QStringList{} << 0 << QStringList{"ticket ok", "names ok", "params ok"} << 0;
        QTest::newRow("upgrade") << "upgrade" << QStringList{"--bootloader"} << 0 << QStringList{"upgrade ok"} << 0;
        QTest::newRow("reset") << "reset" << QStringList{} << 0 << QStringList{"reset ok"} << 0;
        QTest::newRow("image rejected") << "upgrade" << QStringList{"--bootloader", "--reject-image"} << 0
                                        << QStringList{"upgrade failed"} << 1;
        QTest::newRow("SIGTERM mid-run") << "apply" << QStringList{"--ack-delay", "300"} << int(SIGTERM)
                                         << QStringList{"ticket ok", "names interrupted"} << 1;
        // Killed: what it wrote before is whole and readable, nothing is half a line.
        QTest::newRow("kill -9 mid-run") << "apply" << QStringList{"--ack-delay", "300"} << int(SIGKILL) << QStringList{"ticket ok"} << -9;
    }
    void record()
    {
        QFETCH(QString, verb);
        QFETCH(QStringList, simOptions);
        QFETCH(int, signal);
        QFETCH(QStringList, actions);
        QFETCH(int, exitCode);
        std::vector<std::unique_ptr<SimUnderTest>> sims;
        for (int i = 0; i < 2; ++i)
            sims.push_back(std::make_unique<SimUnderTest>(simOptions));
        const QString record = Dir.filePath(QStringLiteral("record-%1.jsonl").arg(QTest::currentDataTag()).replace(' ', '-'));
        QStringList args{verb};
        if (verb == "apply")
            args << Settings << "--unit-language" << "en";
        else
            args << (verb == "upgrade" ? Image : "--yes");
        args << "--record" << record;
        const Run run = cli(args + portsOf(sims), [&](QProcess &p) {
            if (signal == 0)
                return;
            // Both units have their ticket page and wait for their first type name.
            QTRY_VERIFY_WITH_TIMEOUT(sims[0]->receivedTexts().filter("ATLW").size() + sims[1]->receivedTexts().filter("ATLW").size() == 2, 20000);
            QTRY_COMPARE_WITH_TIMEOUT(recordOf(record).size(), 2, 10000); // the tickets' lines, by the writer of its own
            ::kill(pid_t(p.processId()), signal);
        });
        QCOMPARE(run.exitCode, exitCode);
        QVERIFY(TestSupport::contentOf(record).endsWith('\n'));
        const QList<QJsonObject> lines = recordOf(record);
        QCOMPARE(lines.size(), 2 * actions.size());
        for (const auto &sim : sims) {
            QStringList got;
            for (const QJsonObject &r : lines) {
                QVERIFY(!r.isEmpty());
                if (r.value("unit").toString() != sim->port())
                    continue;
                got << r.value("action").toString() + ' ' + r.value("result").toString();
                QCOMPARE(r.value("firmware").toString(), verb == "upgrade" ? "VB2.1" : "V2.1");
                QCOMPARE(r.value("program").toString(), "tqmanage-cli");
                QVERIFY(QDateTime::fromString(r.value("time").toString(), Qt::ISODateWithMs).timeSpec() == Qt::UTC);
                const QString action = r.value("action").toString();
                const QStringList verbs = action == "ticket" ? QStringList{"ATPW"} : action == "names" ? QStringList{"ATLW"}
                                        : action == "params" ? QStringList{"ATNW"} : action == "reset" ? QStringList{"ATRW"}
                                                             : QStringList{"ATUP"}; // the bootloader's commands
                QCOMPARE(r.value("commandsSha256").toString(), sentHash(*sim, verbs));
                if (action == "upgrade") {
                    QCOMPARE(r.value("imageSha256").toString(), sha256Hex(TestSupport::contentOf(Image)));
                    QCOMPARE(r.value("imageSize").toInt(), 3000);
                    QCOMPARE(r.value("packages").toInt(), 3);
                    QCOMPARE(r.value("packageTotal").toInt(), 3);
                } else {
                    QCOMPARE(r.value("settingsSha256").toString(), verb == "apply" ? sha256Hex(TestSupport::contentOf(Settings)) : "");
                    QCOMPARE(r.value("commands").toInt(), action == "ticket" ? 10 : action == "names" ? 1 : action == "params" ? 4 : 1);
                    QCOMPARE(r.value("acknowledged").toInt(), r.value("result") == "ok" ? r.value("commands").toInt() : 0);
                }
                if (r.value("result") != "ok")
                    QVERIFY(r.value("reason").toString().startsWith(signal ? "interrupted after names 0 of 1" : "the unit rejected"));
            }
            QCOMPARE(got, actions);
        }
        // history reads it all, nothing skipped.
        const Run history = cli({"history", "--record", record});
        QCOMPARE(history.exitCode, 0);
        QCOMPARE(history.out.count('\n'), 1 + lines.size());
        QCOMPARE(history.err, QByteArray());
    }

    // A record written to a full disk: the units get everything, the report says it once.
    void recordOnAFullDisk()
    {
        QTemporaryDir mount;
        if (QProcess::execute("mount", {"-t", "tmpfs", "-o", "size=64k", "tmpfs", mount.path()}) != 0)
            QSKIP("no tmpfs may be mounted here");
        const auto unmount = qScopeGuard([&mount] { QProcess::execute("umount", {mount.path()}); });
        QFile filler(mount.filePath("filler"));
        QVERIFY(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        while (filler.write("f", 1) == 1) {
        }
        SimUnderTest a, b;
        const Run run = cli({"apply", Settings, "--json", "--unit-language", "en", "--record", mount.filePath("record.jsonl"),
                             "--port", a.port(), "--port", b.port()});
        QCOMPARE(run.exitCode, 0);
        QVERIFY(a.texts("note").contains("network id = 42") && b.texts("note").contains("network id = 42"));
        const QJsonArray warnings = run.json().value("warnings").toArray();
        QCOMPARE(warnings.size(), 1);
        QVERIFY2(warnings.at(0).toString().endsWith("record.jsonl: No space left on device); the units were not affected"),
                 qPrintable(warnings.at(0).toString()));
    }

    // The files an address names belong to this computer: neither they nor what they hold are recorded.
    void nothingSecretIsRecorded()
    {
        const QString key = Dir.filePath("office.key");
        QVERIFY(TestSupport::writeFile(key, "-----BEGIN PRIVATE KEY-----\nSECRET\n-----END PRIVATE KEY-----\n"));
        const QString unit = QStringLiteral("socket+tls://127.0.0.1:%1").arg(RemoteUnits::freePort());
        const QString record = Dir.filePath("secret.jsonl");
        QCOMPARE(cli({"reset", "--yes", "--record", record, "--port", unit + "?ca=" + key + "&cert=" + key + "&key=" + key}).exitCode, 1);
        const QList<QJsonObject> lines = recordOf(record);
        QCOMPARE(lines.size(), 1);
        QCOMPARE(lines.at(0).value("unit").toString(), unit);
        QVERIFY(!TestSupport::contentOf(record).contains("SECRET"));
    }

    // Read back as a spreadsheet would: CSV per RFC 4180 through Python's csv module.
    void historyAndInventory_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QStringList>("column"); // the values of one column, header first
        QTest::newRow("history, CSV") << QStringList{"history", "--csv"}
                                      << QStringList{"unit", "/dev/ttyUSB0", "rfc2217://shop, \"north\":7001", "/dev/ttyUSB0", "/dev/ttyUSB0", "/dev/ttyUSB1"};
        QTest::newRow("history of one unit since a day") << QStringList{"history", "--csv", "--port", "/dev/ttyUSB0", "--since", "2026-03-02T10:00Z"}
                                                         << QStringList{"action", "upgrade"};
        QTest::newRow("history of a server's unit, other files") << QStringList{"history", "--csv", "--port", "rfc2217://shop, \"north\":7001?ca=x.pem"}
                                                                  << QStringList{"firmware", "V2\r\n\"1\""};
        QTest::newRow("inventory, CSV") << QStringList{"inventory", "--csv"}
                                        << QStringList{"settingsFile", "/srv/a,b.ini", "", ""};
        QTest::newRow("inventory: last upgrade") << QStringList{"inventory", "--csv"} << QStringList{"upgradeResult", "failed", "", ""};
        QTest::newRow("inventory: last result") << QStringList{"inventory", "--csv"} << QStringList{"lastResult", "failed", "interrupted", "ok"};
        QTest::newRow("inventory, JSON") << QStringList{"inventory", "--json"} << QStringList{"firmware", "VB2.1", "=HYPERLINK(\"x\")", "V2\r\n\"1\""};
        // A unit's firmware that a spreadsheet would run as a formula is shown as text.
        QTest::newRow("inventory, CSV: a formula") << QStringList{"inventory", "--csv"} << QStringList{"firmware", "VB2.1", "'=HYPERLINK(\"x\")", "V2\r\n\"1\""};
        QTest::newRow("history, JSON") << QStringList{"history", "--json", "--since", "2026-03-02"} << QStringList{"result", "ok", "ok", "failed", "interrupted"};
    }
    void historyAndInventory()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QStringList, column);
        const QString record = Dir.filePath("handmade.jsonl");
        const auto line = [](const char *time, const QString &unit, QJsonObject fields) {
            fields.insert("time", time);
            fields.insert("unit", unit);
            return QJsonDocument(fields).toJson(QJsonDocument::Compact) + '\n';
        };
        const QString usb0 = "/dev/ttyUSB0", usb1 = "/dev/ttyUSB1", shop = "rfc2217://shop, \"north\":7001";
        const QByteArray content =
            line("2026-03-01T08:00:00.000Z", usb0, {{"action", "ticket"}, {"result", "ok"}, {"firmware", "V2.0"},
                                                    {"settingsFile", "/srv/a,b.ini"}, {"settingsSha256", "ab"}})
            + line("2026-03-02T09:00:00.000Z", shop, {{"action", "names"}, {"result", "ok"}, {"firmware", "V2\r\n\"1\""}})
            + line("2026-03-02T09:30:00.000Z", usb0, {{"action", "upgrade"}, {"result", "ok"}, {"firmware", "VB2.1"},
                                                      {"imageSha256", "cd"}, {"imageSize", 3000}})
            + line("2026-03-02T11:00:00.000Z", usb0, {{"action", "upgrade"}, {"result", "failed"}, {"firmware", "VB2.1"},
                                                      {"reason", "the unit rejected the image"}})
            + line("2026-03-02T12:00:00.000Z", usb1, {{"action", "params"}, {"result", "interrupted"}, {"firmware", "=HYPERLINK(\"x\")"}})
            + "{\"time\":\"2026-03-02T12:00:01.000Z\",\"unit\":\"/dev/ttyUSB1\",\"act"; // cut by a kill -9
        QVERIFY(TestSupport::writeFile(record, content));
        const Run run = cli(arguments + QStringList{"--record", record});
        QCOMPARE(run.exitCode, 0);
        QVERIFY2(run.err.contains("line 6 (the last) is cut short"), run.err.constData());
        QStringList got;
        if (arguments.contains("--csv")) {
            const QJsonArray rows = parseCsv(run.out);
            const int at = rows.at(0).toArray().toVariantList().indexOf(column.at(0));
            QVERIFY(at >= 0);
            for (const QJsonValue &row : rows) {
                QCOMPARE(row.toArray().size(), rows.at(0).toArray().size());
                got << row.toArray().at(at).toString();
            }
            QVERIFY(run.out.endsWith("\r\n"));
        } else {
            const QJsonObject doc = run.json();
            got << column.at(0);
            for (const QJsonValue &u : doc.value(arguments.at(0) == "history" ? "actions" : "units").toArray())
                got << u.toObject().value(column.at(0)).toString();
            QCOMPARE(doc.value("warnings").toArray().size(), 1);
        }
        QCOMPARE(got, column);
    }

    // Staged roll-outs: canaries first, a threshold of failures, and --resume from the record.
    void rollout_data()
    {
        QTest::addColumn<QString>("units");     // per unit: g good, r rejects the image, s: the record shows it upgraded
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("results");   // per unit: o ok, f failed, n not started, k skipped
        QTest::newRow("a failed canary stops the rest") << "rgg" << QStringList{"--canary", "1"} << 3 << "fnn";
        QTest::newRow("failures past the threshold") << "grrgg" << QStringList{"--max-failed", "1"} << 3 << "offnn";
        QTest::newRow("first failure with --max-failed 0") << "grgg" << QStringList{"--canary", "1", "--max-failed", "0"} << 3 << "ofnn";
        QTest::newRow("canaries pass, the rest follows") << "ggg" << QStringList{"--canary", "2", "--max-failed", "0"} << 0 << "ooo";
        QTest::newRow("under the threshold") << "grgg" << QStringList{"--max-failed", "1"} << 1 << "ofoo";
        QTest::newRow("resume skips what the record shows") << "sgsg" << QStringList{"--resume", "--canary", "1"} << 0 << "koko";
    }
    void rollout()
    {
        QFETCH(QString, units);
        QFETCH(QStringList, options);
        QFETCH(int, exitCode);
        QFETCH(QString, results);
        std::vector<std::unique_ptr<SimUnderTest>> sims;
        QByteArray record;
        const QString sha = sha256Hex(TestSupport::contentOf(Image));
        const auto upgraded = [](const QString &unit, const char *time, const char *result, const QString &image) {
            const QJsonObject r{{"time", time}, {"unit", unit}, {"action", "upgrade"}, {"result", result}, {"imageSha256", image}};
            return QJsonDocument(r).toJson(QJsonDocument::Compact) + '\n';
        };
        for (const QChar u : units) {
            sims.push_back(std::make_unique<SimUnderTest>(u == 'r' ? QStringList{"--bootloader", "--reject-image"} : QStringList{"--bootloader"}));
            // Upgraded with this image before; all but the units marked s since then with another image, which failed.
            record += upgraded(sims.back()->port(), "2026-03-01T08:00:00.000Z", "ok", sha);
            if (u != 's')
                record += upgraded(sims.back()->port(), "2026-03-01T09:00:00.000Z", "failed", "00");
        }
        const QString path = Dir.filePath("rollout.jsonl");
        QVERIFY(TestSupport::writeFile(path, record));
        const Run run = cli(QStringList{"upgrade", Image, "--json", "--record", path} + options + portsOf(sims));
        QCOMPARE(run.exitCode, exitCode);
        QCOMPARE(run.json().value("exitCode").toInt(), exitCode);
        QString got;
        QDateTime canaryDone, restStarted; // the rest begins only after the canaries ended
        const int canaries = options.value(options.indexOf("--canary") + 1).toInt();
        for (int i = 0; i < units.size(); ++i) {
            const QJsonObject u = run.json().value("units").toArray().at(i).toObject();
            const QString r = u.value("result").toString();
            got += r == "ok" ? 'o' : r == "failed" ? 'f' : r == "not started" ? 'n' : r == "skipped" ? 'k' : '?';
            if (r == "not started" || r == "skipped") // never opened: the unit got nothing
                QVERIFY(sims.at(size_t(i))->journal("rx").isEmpty());
            if (r == "not started")
                QCOMPARE(u.value("notRun").toString(), "roll-out stopped");
            const QList<QJsonObject> rx = sims.at(size_t(i))->journal("rx");
            const auto time = [&rx](bool last) { return QDateTime::fromString(rx.value(last ? rx.size() - 1 : 0).value("time").toString(), Qt::ISODateWithMs); };
            if (!rx.isEmpty() && i < canaries)
                canaryDone = qMax(canaryDone, time(true));
            else if (!rx.isEmpty())
                restStarted = restStarted.isValid() ? qMin(restStarted, time(false)) : time(false);
        }
        QCOMPARE(got, results);
        QVERIFY(!canaryDone.isValid() || !restStarted.isValid() || canaryDone < restStarted);
        QCOMPARE(!run.json().value("rolloutStopped").toString().isEmpty(), exitCode == 3);
    }

    // Hundreds of addresses from lists: saved `ports --discover` output, comments, blank lines,
    // standard input; a unit named twice is refused as two --port values are.
    void portsFrom_data()
    {
        QTest::addColumn<QByteArray>("list"); // UNITn stands for the fleet's address n
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("says");
        QTest::newRow("comments and blank lines") << QByteArray("# shop north\n\nUNIT0\r\n  UNIT1  \n# UNIT2\nUNIT2\n") << QStringList{} << 0 << "";
        QTest::newRow("saved ports --discover") << QByteArray("PORT\tNAME\tTXT\nUNIT0\tshop-north\tv=1\nUNIT1\tshop-south\tv=1\nUNIT2\tx\t\n")
                                                << QStringList{} << 0 << "";
        QTest::newRow("standard input, with --port") << QByteArray("UNIT1\nUNIT2\n") << QStringList{"-", "--port", "UNIT0"} << 0 << "";
        QTest::newRow("twice in the list") << QByteArray("UNIT0\nUNIT1\n\nUNIT0\nUNIT2\n") << QStringList{} << 2
                                           << "\"UNIT0\" is named twice (LIST line 1 and LIST line 4)";
        QTest::newRow("in the list and as --port") << QByteArray("UNIT0\nUNIT1\nUNIT2\n") << QStringList{"--port", "UNIT1"} << 2
                                                   << "\"UNIT1\" is named twice (--port and LIST line 2)";
        QTest::newRow("one server, other certificates") << QByteArray("UNIT0?ca=/a.pem\nUNIT0?ca=/b.pem\n") << QStringList{} << 2
                                                        << "\"UNIT0?ca=/a.pem\" (LIST line 1) and \"UNIT0?ca=/b.pem\" (LIST line 2) are the same unit";
        QTest::newRow("one server, two spellings") << QByteArray("UNIT0\nUNIT1\n") << QStringList{"--port", "UNIT1/"} << 2
                                                   << "\"UNIT1/\" (--port) and \"UNIT1\" (LIST line 2) are the same unit";
        QTest::newRow("a list that is a directory") << QByteArray() << QStringList{"/"} << 2 << "--ports-from: / is a directory";
    }
    void portsFrom()
    {
        QFETCH(QByteArray, list);
        QFETCH(QStringList, options);
        QFETCH(int, exitCode);
        QFETCH(QString, says);
        SimFleet fleet(3);
        QCOMPARE(fleet.addresses().size(), 3);
        const QString path = Dir.filePath("units.txt");
        for (int i = 0; i < 3; ++i) {
            list.replace("UNIT" + QByteArray::number(i), fleet.addresses().at(i).toUtf8());
            options.replaceInStrings("UNIT" + QString::number(i), fleet.addresses().at(i));
            says.replace("UNIT" + QString::number(i), fleet.addresses().at(i));
        }
        says.replace("LIST", options.value(0) == "-" ? "standard input" : path);
        QVERIFY(TestSupport::writeFile(path, list));
        const bool stdinList = options.value(0) == "-" || options.value(0) == "/";
        const Run run = cli(QStringList{"state", "--json", "--ports-from"} + (stdinList ? options : QStringList{path} + options), {},
                            options.value(0) == "-" ? list : QByteArray());
        QCOMPARE(run.exitCode, exitCode);
        QVERIFY2(QString::fromUtf8(run.err).contains(says), run.err.constData());
        if (exitCode != 0) {
            QVERIFY(fleet.received(0).isEmpty());
            return;
        }
        QCOMPARE(run.json().value("units").toArray().size(), 3);
        for (const QJsonValue &u : run.json().value("units").toArray())
            QCOMPARE(u.toObject().value("version").toString(), "V2.1");
        if (!list.startsWith("PORT\tNAME"))
            return;
        // Units found on the network are recorded by the names they announced, not by this lease's address.
        const QString record = Dir.filePath("discovered.jsonl");
        QCOMPARE(cli({"reset", "--yes", "--record", record, "--ports-from", path}).exitCode, 0);
        QStringList keys;
        for (const QJsonObject &r : recordOf(record))
            keys << r.value("unit").toString();
        keys.sort();
        QCOMPARE(keys, QStringList({"shop-north", "shop-south", "x"}));
    }

    // A simulated fleet behind TCP gets byte for byte what a unit on its pty gets; with the soft
    // limit on open files far below what the fleet needs, the run raises it and reaches every unit.
    void fleetGetsWhatAPtyGets_data()
    {
        QTest::addColumn<QString>("verb");
        QTest::addColumn<int>("units");
        QTest::newRow("apply") << "apply" << 3;
        QTest::newRow("upgrade") << "upgrade" << 3;
        QTest::newRow("apply past a soft limit of 40 files") << "apply" << 60;
    }
    void fleetGetsWhatAPtyGets()
    {
        QFETCH(QString, verb);
        QFETCH(int, units);
        const QStringList sim = verb == "upgrade" ? QStringList{"--bootloader"} : QStringList{};
        const QString file = verb == "upgrade" ? Image : Settings;
        const QStringList language = verb == "apply" ? QStringList{"--unit-language", "en"} : QStringList{};
        SimUnderTest pty(sim);
        QCOMPARE(cli(QStringList{verb, file, "--record", Dir.filePath("pty.jsonl"), "--port", pty.port()} + language).exitCode, 0);
        SimFleet fleet(units, sim);
        const QString list = Dir.filePath("fleet.txt");
        QVERIFY(TestSupport::writeFile(list, fleet.addresses().join('\n').toUtf8()));
        QProcess limited; // the hard limit stays as it is
        limited.start("sh", QStringList{"-c", "ulimit -Sn 40 && exec \"$0\" \"$@\"", TQ_CLI_PATH, verb, file, "--record",
                                        Dir.filePath("fleet.jsonl"), "--ports-from", list}
                                + language);
        QVERIFY(limited.waitForFinished(90000));
        QCOMPARE(limited.exitCode(), 0);
        QStringList expected;
        for (const QJsonObject &e : pty.journal("rx"))
            expected << e.value("hex").toString();
        for (int i = 0; i < units; ++i)
            QCOMPARE(fleet.received(i), expected);
    }

private:
    QTemporaryDir Dir;
    QString Settings;
    QString Image;
};

QTEST_GUILESS_MAIN(tst_Fleet)
#include "tst_fleet.moc"
