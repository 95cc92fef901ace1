/*
 * Parses the command line, wires a demo service to a loopback HTTP server and runs the Qt event
 * loop until the application quits. The demo service gets its merchant key and installs itself on
 * the server before listening starts. Pushes take a separate way out, through a command channel to
 * a running app. The configuration comes last, as it needs the server's base URL. A missing key, a
 * failed listen or an unwritable configuration ends the process with 1 before the loop begins.
 */
#include "standin/DemoMerchant.h"
#include "standin/DemoService.h"
#include "standin/StandInServer.h"

#include "Platform/kits/CommandChannel.h"

#include <QCommandLineParser>
#include <QFile>
#include <QGuiApplication>
#include <QTextStream>
#include <vector>

// The local stand-in service: answers the app's REST interface on loopback from the demo fixtures.
int main(int argc, char* argv[])
{
    // The demo draws its pictures (documents, emblems) with text, which needs a GUI application;
    // the service itself shows nothing, so no display is needed. Asked for on the command line, not in
    // the environment, which the demo patient's window inherits.
    std::vector<char*> arguments(argv, argv + argc);
    // Writable arrays, because argv entries are char* and a string literal can't be passed as one.
    char platformOption[] = "-platform";
    char offscreen[] = "offscreen";
    // A -platform argument would override the variable, so it is added only when the caller has
    // set none.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        arguments.insert(arguments.end(), { platformOption, offscreen });
    // Counted before the closing null goes in, as argc leaves it out: 3 arguments plus the 2 above
    // give 5, in a vector of 6.
    int count = int(arguments.size());
    arguments.push_back(nullptr);
    // Qt keeps references to count and to the argument array, so both must outlive app and the
    // vector must not grow from here on. Qt also removes the -platform pair, which the parser
    // below doesn't know.
    QGuiApplication app(count, arguments.data());
    QCoreApplication::setApplicationName(QStringLiteral("quordoctor-standin"));
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOption({ QStringLiteral("port"), QStringLiteral("Port to listen on (loopback)."), QStringLiteral("port"),
        QStringLiteral("8600") });
    parser.addOption({ QStringLiteral("messaging-port"),
        QStringLiteral("The local messaging server's client port, written to the configuration."),
        QStringLiteral("port") });
    parser.addOption({ QStringLiteral("write-config"),
        QStringLiteral("Write the app's configuration file for this service to <path>."), QStringLiteral("path") });
    parser.addOption({ QStringLiteral("merchant-key"),
        QStringLiteral(
            "The merchant's RSA key file, made there at the first start (default: the service's data folder)."),
        QStringLiteral("path") });
    parser.addOption({ QStringLiteral("sessions"),
        QStringLiteral("Keep the sign-ins in <path>, so that they survive a restart."), QStringLiteral("path") });
    // Exits the process itself after --help or on an unknown option.
    parser.process(app);

    standin::StandInServer server;
    standin::DemoService demo;
    const QString keyPath = parser.isSet(QStringLiteral("merchant-key")) ? parser.value(QStringLiteral("merchant-key"))
                                                                         : standin::DemoMerchant::defaultKeyPath();
    std::shared_ptr<standin::DemoMerchant> merchant = standin::DemoMerchant::open(keyPath);
    if (!merchant) {
        QTextStream(stderr) << "quordoctor-standin: cannot read or make the merchant key at " << keyPath << "\n";
        return 1;
    }
    demo.setMerchant(merchant);
    demo.install(server);
    if (parser.isSet(QStringLiteral("sessions")))
        demo.setSessionStore(parser.value(QStringLiteral("sessions")));
    // Pushes reach the running app as `quordoctor --push` hands them over; with no app running they
    // are printed instead.
    platform::CommandChannel channel;
    // The lambda holds channel by reference, so channel must live as long as pushes can be sent.
    demo.setPushOutlet([&channel](const QJsonObject& payload) {
        if (!channel.sendToRunningInstance(platform::AppCommand::push(payload)))
            QTextStream(stderr) << "quordoctor-standin: no running app took the push\n";
    });
    if (!server.start(quint16(parser.value(QStringLiteral("port")).toUInt()))) {
        QTextStream(stderr) << "quordoctor-standin: cannot listen on port " << parser.value(QStringLiteral("port"))
                            << "\n";
        return 1;
    }
    // Comes after start(), since with --port 0 the port is known only once the server listens.
    if (parser.isSet(QStringLiteral("write-config"))) {
        if (!demo.writeAppConfig(parser.value(QStringLiteral("write-config")), server.baseUrl())) {
            QTextStream(stderr) << "quordoctor-standin: cannot write the configuration\n";
            return 1;
        }
        // Takes effect only together with --write-config, whose file it extends: 5222 adds a
        // section with "port = 5222".
        if (parser.isSet(QStringLiteral("messaging-port"))) {
            QFile config(parser.value(QStringLiteral("write-config")));
            if (config.open(QIODevice::Append))
                config.write("[messaging]\nhost = 127.0.0.1\nport = "
                    + QByteArray::number(parser.value(QStringLiteral("messaging-port")).toUInt())
                    + "\ndomain = localhost\n");
        }
    }
    // Qt::endl flushes, so a process reading the output through a pipe gets the address before
    // exec() blocks.
    QTextStream(stdout) << "quordoctor-standin listening on " << server.baseUrl() << Qt::endl;
    return app.exec();
}
