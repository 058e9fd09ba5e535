// What sets the English and the Japanese edition apart. The plug-in is
// linked with exactly one definition of kEdition (resources/EditionEn.cpp or
// resources/EditionJa.cpp); there is no choice of language at run time.
#pragma once

// The plug-in's message boxes, one entry per distinct text.
enum MessageId {
    MessageNoObjects,             // the document has no object
    MessageNoCurrentObject,       // the document has no current object
    MessageNoSelect,              // selection error 0
    MessageDeficientSelect,       // selection error 1
    MessageSameCoordinates,       // selection error 2
    MessageCoordinatesInLine,     // selection error 3
    MessageManySelect,            // selection error 4
    MessageGravityAtLocalCenter,  // selection error 5
    MessageDone,                  // Dialog and Simple, after the frame is written
    MessageMoveLocalCenter,       // Center's Yes/No/Cancel question
    MessageCenterAndObjectMoved,  // Center, after Yes
    MessageCenterMoved,           // Center, after No
    MessageCount
};

// One edition's texts (code page 932) and interface figures.
struct Edition {
    const char* displayName;             // MQGetPlugInName
    const char* menuEntries[3];          // MQEnumString 0 Dialog, 1 Simple, 2 Center
    const char* caption;                 // caption of every message box
    const char* messages[MessageCount];  // message box texts by MessageId
    unsigned int interfaceVersion;       // answered by MQCheckVersion
    unsigned int minimumHostVersion;     // lowest host version accepted
    int bindsFullList;                   // 1: all 169 names, 0: the 140 of the Japanese list
};

extern const Edition kEdition;
