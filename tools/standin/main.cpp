#include "standin/DemoService.h"
#include "standin/StandInServer.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

// The local stand-in service: answers the app's REST interface on loopback from the demo fixtures.
int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("quordoctor-standin"));
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOption({ QStringLiteral("port"), QStringLiteral("Port to listen on (loopback)."), QStringLiteral("port"),
        QStringLiteral("8600") });
    parser.addOption({ QStringLiteral("write-config"),
        QStringLiteral("Write the app's configuration file for this service to <path>."), QStringLiteral("path") });
    parser.process(app);

    standin::StandInServer server;
    standin::DemoService demo;
    demo.install(server);
    if (!server.start(quint16(parser.value(QStringLiteral("port")).toUInt()))) {
        QTextStream(stderr) << "quordoctor-standin: cannot listen on port " << parser.value(QStringLiteral("port"))
                            << "\n";
        return 1;
    }
    if (parser.isSet(QStringLiteral("write-config"))) {
        if (!demo.writeAppConfig(parser.value(QStringLiteral("write-config")), server.baseUrl())) {
            QTextStream(stderr) << "quordoctor-standin: cannot write the configuration\n";
            return 1;
        }
    }
    QTextStream(stdout) << "quordoctor-standin listening on " << server.baseUrl() << Qt::endl;
    return app.exec();
}
