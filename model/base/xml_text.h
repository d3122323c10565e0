#pragma once
// Text written into the model's own XML exports (the draw and event
// exports build their lines as strings): an attribute value with the
// characters XML reserves escaped, and any character XML cannot carry
// replaced, so that every line the model writes stays well-formed.

#include <QString>
#include <QStringView>

// &, <, > and " as entities, as the project's XML writer escapes them; tab,
// line feed and carriage return as numeric references (&#x0009;, &#x000A;,
// &#x000D;, in the writer's form); the other control characters, unpaired
// surrogates and U+FFFE/U+FFFF, which XML cannot carry even as references,
// as "?".
QString XmlAttributeText(QStringView value);
