/*
 * Lists every resource the media library must hold: its name, its resource type, and either the
 * width and height an image must have or the longest playback a sound may take, in milliseconds.
 * The contents test checks each entry's kind and shape and that the library holds no more
 * resources than the list has entries, while the wrestool test compares each entry's bytes with an
 * independent reader. Both find the library through mediaLibraryPath, which depends on
 * KVELOR_BIN_DIR.
 */
#pragma once

// The resources Media.dll must hold, as the game asks for them.

#include <QString>
#include <QStringList>

struct ExpectedResource
{
    QString name;
    QString type; // "WAVE", "#10" (RCDATA) or "#2" (BITMAP)
    int width = 0;
    int height = 0;
    int maxMilliseconds = 0;
};

inline QList<ExpectedResource> expectedResources()
{
    QList<ExpectedResource> list{{"CLICK", "WAVE", 0, 0, 80},   {"OVER", "WAVE", 0, 0, 60},
                                 {"SIGNAL", "WAVE", 0, 0, 400}, {"TRUE", "WAVE", 0, 0, 900},
                                 {"FALSE", "WAVE", 0, 0, 700},  {"BACKGROUND", "#10", 800, 600},
                                 {"INTRO", "#10", 800, 600},    {"ABOUT_LOGO", "#10", 450, 257}};
    // 8 topics × 3 states give 24 entries, IMAGE11 through IMAGE83.
    for (int topic = 1; topic <= 8; ++topic) {
        for (int state = 1; state <= 3; ++state)
            list.append({QString("IMAGE%1%2").arg(topic).arg(state), "#10", 137, 161});
    }
    for (const char* name : {"FSArrow1", "FSArrow2", "FSArrow3", "FSArrow4", "ExitB1", "ExitB2", "AboutB1"})
        list.append({name, "#2", 40, 25});
    list.append({"DialogBackground", "#2", 330, 95});
    for (const char* name : {"arrow", "arrow2", "CheckBox"})
        list.append({name, "#2", 16, 16});
    list.append({"TrueAnswer", "#2", 224, 75});
    list.append({"FalseAnswer", "#2", 224, 75});
    return list;
}

inline QString mediaLibraryPath()
{
    // If the variable is unset, the path becomes "/Media.dll".
    return qEnvironmentVariable("KVELOR_BIN_DIR") + "/Media.dll";
}
