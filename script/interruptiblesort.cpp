/*
 * Replaces Array.prototype.sort in a script engine with a sort written in script, by evaluating a
 * source that redefines the property once; only scripts run after InstallInterruptibleSort see the
 * new sort.
 */
#include "script/interruptiblesort.h"

#include <QJSEngine>

namespace
{

// The merge takes the left run's element on a tie, which keeps the sort stable. Widths double each
// pass, so a 5-element array merges runs of 1, 2 and 4, and the two arrays swap roles between
// passes. A comparator that returns NaN counts as a tie. Values are written back first, then the
// undefined ones, and the remaining indices up to the old length are deleted, so holes end up
// last.
const char *const SortSource = R"JS(
(function () {
    "use strict";
    // Stable bottom-up merge sort; compare(x, y) < 0 puts y before x.
    function mergeSort(items, compare) {
        var n = items.length, from = items, to = new Array(n);
        for (var width = 1; width < n; width *= 2) {
            for (var lo = 0; lo < n; lo += 2 * width) {
                var mid = Math.min(lo + width, n), hi = Math.min(lo + 2 * width, n);
                var i = lo, j = mid, k = lo;
                while (i < mid && j < hi)
                    to[k++] = compare(from[j], from[i]) < 0 ? from[j++] : from[i++];
                while (i < mid)
                    to[k++] = from[i++];
                while (j < hi)
                    to[k++] = from[j++];
            }
            var swap = from;
            from = to;
            to = swap;
        }
        return from;
    }
    // Without a comparator the elements compare as text; each is converted once.
    function sortAsText(items) {
        var keyed = new Array(items.length);
        for (var i = 0; i < items.length; i++)
            keyed[i] = {key: String(items[i]), value: items[i]};
        keyed = mergeSort(keyed, function (x, y) { return x.key < y.key ? -1 : x.key > y.key ? 1 : 0; });
        for (var k = 0; k < keyed.length; k++)
            items[k] = keyed[k].value;
        return items;
    }
    function sort(comparefn) {
        if (comparefn !== undefined && typeof comparefn !== "function")
            throw new TypeError("The comparison function must be either a function or undefined");
        var object = Object(this);
        var length = object.length >>> 0;
        // Values first, then undefined, then the holes, as the language defines.
        var items = [], undefinedCount = 0;
        for (var k = 0; k < length; k++) {
            if (!(k in object))
                continue;
            var value = object[k];
            if (value === undefined)
                undefinedCount++;
            else
                items.push(value);
        }
        var sorted = comparefn === undefined ? sortAsText(items) : mergeSort(items, function (x, y) {
            var v = Number(comparefn(x, y));
            return v !== v ? 0 : v;
        });
        var at = 0;
        for (; at < sorted.length; at++)
            object[at] = sorted[at];
        for (var u = 0; u < undefinedCount; u++)
            object[at++] = undefined;
        for (; at < length; at++)
            delete object[at];
        return object;
    }
    Object.defineProperty(Array.prototype, "sort", {value: sort, writable: true, configurable: true});
})();
)JS";

} // namespace

// The result of the evaluation is discarded; the property is defined writable and configurable, so
// a script can still replace it.
void InstallInterruptibleSort(QJSEngine &engine)
{
    engine.evaluate(QString::fromUtf8(SortSource));
}
