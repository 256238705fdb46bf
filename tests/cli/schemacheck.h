/*
 * Loads a JSON Schema document once and checks QJsonValues against it by walking the value and the
 * schema together. It returns the first violation as a path plus a reason, such as "$.rows[2]:
 * lacks id". The public check starts at the root schema with path "$". The private check recurses
 * into $ref targets, object properties and array items, extending the path at each step. Each
 * schema node the walk reaches is first screened against a fixed keyword list, so nodes no value
 * leads to are not screened.
 */
#pragma once

// A validator for the part of JSON Schema that docs/dtuctl.schema.json uses: type (one or a
// list), enum, required, properties, additionalProperties (true/false), items, minimum and
// local $ref ("#/$defs/NAME"). A keyword it does not know fails the check, so the schema cannot
// grow past what is checked.

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QStringList>
#include <cmath>

class SchemaCheck
{
public:
    // A file that cannot be opened, or text that is not a JSON object, leaves root_ empty.
    // loaded() reports that case, and check then runs against an empty schema, which accepts any
    // value.
    explicit SchemaCheck(const QString &schemaPath)
    {
        QFile file(schemaPath);
        if (file.open(QIODevice::ReadOnly))
            root_ = QJsonDocument::fromJson(file.readAll()).object();
    }
    bool loaded() const { return !root_.isEmpty(); }

    // The first violation as "path: what", empty when value matches.
    QString check(const QJsonValue &value) const { return check(value, root_, QStringLiteral("$")); }

private:
    // Qt's isDouble is true for every JSON number. So "integer" accepts 3 and 3.0, but not 3.5,
    // because floor(3.5) is 3 and 3 differs from 3.5. A type name not listed here matches no
    // value.
    static bool hasType(const QJsonValue &v, const QString &type)
    {
        if (type == "object")
            return v.isObject();
        if (type == "array")
            return v.isArray();
        if (type == "string")
            return v.isString();
        if (type == "boolean")
            return v.isBool();
        if (type == "null")
            return v.isNull();
        if (type == "number")
            return v.isDouble();
        if (type == "integer")
            return v.isDouble() && std::floor(v.toDouble()) == v.toDouble();
        return false;
    }

    QString check(const QJsonValue &v, const QJsonObject &schema, const QString &path) const
    {
        static const QSet<QString> known{"$schema", "$id",      "title",      "description",          "type",
                                         "enum",    "required", "properties", "additionalProperties", "items",
                                         "minimum", "$ref",     "$defs"};
        for (const QString &key : schema.keys())
            if (!known.contains(key))
                return path + ": the schema uses " + key + ", which this check does not know";
        // A $ref returns at once, so other keywords next to it in the same node are not applied.
        // mid(8) drops the 8 characters of "#/$defs/": "#/$defs/row" becomes "row".
        if (schema.contains("$ref")) {
            const QString ref = schema.value("$ref").toString();
            if (!ref.startsWith("#/$defs/"))
                return path + ": unsupported $ref " + ref;
            return check(v, root_.value("$defs").toObject().value(ref.mid(8)).toObject(), path);
        }
        if (schema.contains("type")) {
            const QJsonValue type = schema.value("type");
            QStringList types;
            // The type may be a single name or a list, and the value passes if it has any listed
            // type. The message joins the names, as in "not of type string|null".
            if (type.isArray())
                for (const QJsonValue &t : type.toArray())
                    types << t.toString();
            else
                types << type.toString();
            bool matches = false;
            for (const QString &t : types)
                matches = matches || hasType(v, t);
            if (!matches)
                return path + ": not of type " + types.join('|');
        }
        // The whole value is compared with each enum entry. It is printed as a one-element compact
        // array because a QJsonDocument holds only an array or an object, not a bare scalar.
        if (schema.contains("enum") && !schema.value("enum").toArray().contains(v))
            return path + ": " +
                   QString::fromUtf8(QJsonDocument(QJsonArray{v}).toJson(QJsonDocument::Compact)) +
                   " is not one of the enum";
        // The minimum applies only to numbers, and a value equal to it passes.
        if (schema.contains("minimum") && v.isDouble() && v.toDouble() < schema.value("minimum").toDouble())
            return path + ": below the minimum";
        if (v.isObject()) {
            const QJsonObject object = v.toObject();
            // Required names are checked first. Then each member listed in properties is checked
            // recursively under "path.key". An unlisted member is refused only when
            // additionalProperties is exactly false; when it is absent or true, the member passes
            // unchecked.
            for (const QJsonValue &name : schema.value("required").toArray())
                if (!object.contains(name.toString()))
                    return path + ": lacks " + name.toString();
            const QJsonObject properties = schema.value("properties").toObject();
            for (auto it = object.begin(); it != object.end(); ++it) {
                if (properties.contains(it.key())) {
                    if (const QString e =
                            check(it.value(), properties.value(it.key()).toObject(), path + "." + it.key());
                        !e.isEmpty())
                        return e;
                } else if (schema.value("additionalProperties") == QJsonValue(false)) {
                    return path + ": " + it.key() + " is not in the schema";
                }
            }
        }
        // One items schema applies to every element, each under "path[i]", for example
        // "$.rows[0]".
        if (v.isArray() && schema.contains("items")) {
            const QJsonArray items = v.toArray();
            for (qsizetype i = 0; i < items.size(); ++i)
                if (const QString e = check(items.at(i), schema.value("items").toObject(),
                                            path + "[" + QString::number(i) + "]");
                    !e.isEmpty())
                    return e;
        }
        return QString();
    }

    // $ref always resolves against this top-level document's $defs, whatever depth the walk has
    // reached.
    QJsonObject root_;
};
