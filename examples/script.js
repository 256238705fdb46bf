// Command words and value conversions for the example definition files main.txt and ext.txt.
// The program evaluates GetCmd("NAME"); before each command and PrevCmd(); for every frame.
// Before a row's ONGET it sets hexinput (the value as hex digits); before ONSET it sets
// ascinput (the text the user typed).

// This device takes no prefix between the length field and the command word.
function PrevCmd() {
  return "";
}

function GetCmd(name) {
  switch (name) {
    case "CMD_GETPARAM":    return "E000";  // read parameters
    case "CMD_REPLYCONFIG": return "E001";  // the device's reply to a read
    case "CMD_RESET":       return "E002";
    case "CMD_SETDEFAULT":  return "E003";
    case "CMD_GETSTATUS":   return "E005";
    case "CMD_SETSTATUS":   return "E006";
    case "CMD_GETCSQ":      return "E007";
    case "CMD_GETDTUVER":   return "E008";
  }
  throw new Error("unknown command " + name);
}

// ---- helpers --------------------------------------------------------------------------

function hexBytes(hex) {
  var bytes = [];
  for (var i = 0; i + 1 < hex.length; i += 2)
    bytes.push(parseInt(hex.substr(i, 2), 16));
  return bytes;
}

function hexDigits(value, digits) {
  var text = value.toString(16).toUpperCase();
  while (text.length < digits)
    text = "0" + text;
  return text;
}

function decimalInput(max) {
  if (!/^[0-9]+$/.test(ascinput))
    throw new Error("not a number: " + ascinput);
  var value = parseInt(ascinput, 10);
  if (value > max)
    throw new Error("more than " + max + ": " + ascinput);
  return value;
}

// ---- markers --------------------------------------------------------------------------
// The program converts GetStr()/GetFloat() itself when it reads from the device; it calls
// these two only while loading a definition file.

// The value's bytes as GBK text. GbkText() is the program's own GBK decoding, so a value
// shows the same text after loading a saved file as after reading it from the device.
function GetStr() {
  return GbkText(hexinput);
}

function GetFloat() {
  var view = new DataView(new ArrayBuffer(4));
  var bytes = hexBytes((hexinput + "00000000").substr(0, 8));
  for (var i = 0; i < 4; i++)
    view.setUint8(i, bytes[i]);
  return view.getFloat32(0).toFixed(3);
}

// ---- ONGET / ONSET pairs ----------------------------------------------------------------

// An unsigned number of any width, high byte first.
function WordValue() {
  return hexinput.length ? parseInt(hexinput, 16).toString() : "";
}

// The typed decimal number as two bytes.
function WordHex(max) {
  return hexDigits(decimalInput(max === undefined ? 65535 : max), 4);
}

// The typed decimal number as one byte.
function ByteHex(max) {
  return hexDigits(decimalInput(max === undefined ? 255 : max), 2);
}

// Four bytes shown as a dotted address.
function IpText() {
  return hexBytes(hexinput).slice(0, 4).join(".");
}

function IpHex() {
  var parts = ascinput.split(".");
  if (parts.length != 4)
    throw new Error("not an address: " + ascinput);
  var hex = "";
  for (var i = 0; i < 4; i++) {
    if (!/^[0-9]+$/.test(parts[i]) || parseInt(parts[i], 10) > 255)
      throw new Error("not an address: " + ascinput);
    hex += hexDigits(parseInt(parts[i], 10), 2);
  }
  return hex;
}
