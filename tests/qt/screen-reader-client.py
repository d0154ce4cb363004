#!/usr/bin/python3
# A screen reader's walk through the demo host, on the accessibility bus (AT-SPI) as a screen
# reader reads it: each of the library's dialogs is opened from the main window, every control
# of its template is found with its role and name, the focus is followed, by its events, as Tab
# is pressed with real X key events (xdotool), and a few changes (a line selected, a radio button
# checked, a box disabled, typed text) are heard as events. Run under a private D-Bus session on
# a private X display. Usage: screen-reader-client.py EXPECTATIONS.json DEMO SAMPLES LANGUAGE
# Exit codes: 0 all found, 1 a fault (printed), 77 the accessibility bus did not answer.
import json
import os
import subprocess
import sys
import time

import gi
gi.require_version("Atspi", "2.0")
from gi.repository import GLib  # noqa: E402
import pyatspi  # noqa: E402

ROLES = {
    "PushButton": pyatspi.ROLE_PUSH_BUTTON, "CheckBox": pyatspi.ROLE_CHECK_BOX,
    "RadioButton": pyatspi.ROLE_RADIO_BUTTON, "EditableText": pyatspi.ROLE_TEXT,
    "ComboBox": pyatspi.ROLE_COMBO_BOX, "SpinBox": pyatspi.ROLE_SPIN_BUTTON, "List": pyatspi.ROLE_LIST,
    "Tree": pyatspi.ROLE_TREE, "StaticText": pyatspi.ROLE_LABEL, "Grouping": pyatspi.ROLE_PANEL,
}
TIMEOUT = int(os.environ.get("CLIENT_TIMEOUT", "60"))  # seconds; a loaded machine is slow, a fault shows as a timeout all the same
faults = []
focus_events = []
events = []  # (type, source, detail1) of the other events followed


def fault(text):
    faults.append(text)
    print("FAULT: " + text, flush=True)


def pump(seconds=0.05):
    context = GLib.MainContext.default()
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        if not context.iteration(False):
            time.sleep(0.01)


def await_value(find, what):
    """Polls `find` (with events dispatched in between) until it gives a value."""
    end = time.monotonic() + TIMEOUT
    while time.monotonic() < end:
        try:
            value = find()
        except Exception:  # an object that went away while read
            value = None
        if value:
            return value
        pump(0.1)
    raise TimeoutError(what)


def children(acc):
    return [acc.getChildAtIndex(i) for i in range(acc.childCount)]


def showing(acc):
    return acc.getState().contains(pyatspi.STATE_SHOWING)


def on_focus(event):
    if event.detail1 == 1:
        focus_events.append(event.source)


def on_event(event):
    events.append((event.type, event.source, event.detail1))


def await_event(kind, source_name, what):
    return await_value(lambda: next((e for e in events if e[0].startswith(kind) and e[1].name == source_name), None), what)


def key(name):
    subprocess.run(["xdotool", "key", "--clearmodifiers", name], check=True)


def find_application(pid):
    desktop = pyatspi.Registry.getDesktop(0)
    for app in children(desktop):
        if app is not None and app.get_process_id() == pid:
            return app
    return None


def dialogs(app):
    """The shown dialogs, top-level or drawn inside their owner's window (the main window's
    table of records is not searched)."""
    found = []
    for window in children(app):
        if window is not None and window.getRole() == pyatspi.ROLE_DIALOG and showing(window):
            found.append(window)
            found += pyatspi.findAllDescendants(window, lambda a: a.getRole() == pyatspi.ROLE_DIALOG and showing(a))
    return found


def matches(container, controls):
    """The template's controls, in order; after them only what takes no input (the live count's
    status text, which the expectations leave out)."""
    kids = children(container)
    extra = kids[len(controls):]
    return len(kids) >= len(controls) and all(
        kid.getRole() == ROLES[control["role"]] for kid, control in zip(kids, controls)) and not any(
        kid.getState().contains(pyatspi.STATE_FOCUSABLE) for kid in extra)


def find_container(root, controls):
    """The object under `root` whose children are the template's controls, in order."""
    if matches(root, controls):
        return root
    for kid in children(root):
        if kid is not None and kid.childCount:
            found = find_container(kid, controls)
            if found:
                return found
    return None


def check_controls(template, container, controls):
    for index, (kid, control) in enumerate(zip(children(container), controls)):
        if kid.name != control["name"]:
            fault("%s: control %d (%s) is named %r, not %r" % (template, index, control["role"], kid.name, control["name"]))
    print("%s: %d controls found with their roles and names" % (template, len(controls)), flush=True)


def follow_tab(template, window, container, controls):
    """Presses Tab until the focus comes back; each press must tell the focus of an input control
    of the template, or of the window around it (a sheet's buttons and tabs)."""
    inputs = {(ROLES[c["role"]], c["name"]) for c in controls if c["input"]}
    if window != container:
        inputs |= {(k.getRole(), k.name) for k in children(window) if k.getState().contains(pyatspi.STATE_FOCUSABLE)}
    try:  # the keys go where the X focus is: the dialog's window once it is active
        await_value(lambda: window.getState().contains(pyatspi.STATE_ACTIVE), "%s: its window never became active" % template)
    except TimeoutError as error:
        fault(str(error))
        return
    def describe(acc):
        return (acc.getRole(), acc.name)

    # The control focused before a press may be told once more (the window's activation); the
    # press is heard by the first event that names another one.
    before = next((describe(k) for k in children(container) + children(window)
                   if k.getState().contains(pyatspi.STATE_FOCUSED)), None)
    seen = []
    for press in range(len(controls) + 2):
        focus_events.clear()
        key("Tab")
        try:
            focused = await_value(lambda: next((f for f in focus_events if describe(f) != before), None),
                                  "%s: no focus event after Tab %d" % (template, press + 1))
        except TimeoutError as error:
            fault(str(error))
            return
        described = before = describe(focused)
        if described not in inputs:
            fault("%s: Tab %d focused %s %r, not one of the dialog's input controls" %
                  (template, press + 1, focused.getRoleName(), focused.name))
            return
        if not focused.getState().contains(pyatspi.STATE_FOCUSED):
            fault("%s: %r was told focused but does not say so" % (template, focused.name))
        if seen and described == seen[0]:
            break
        seen.append(described)
    else:
        fault("%s: the focus never came back to %r" % (template, seen[0][1] if seen else None))
        return
    if len(seen) < 2:
        fault("%s: Tab moved the focus over %d control(s) only" % (template, len(seen)))
    print("%s: Tab went round %d controls: %s" % (template, len(seen), ", ".join(n for _, n in seen)), flush=True)


def press(acc, what, names=("press", "toggle")):
    action = acc.queryAction()
    for i in range(action.nActions):
        if action.getName(i).lower() in names:
            action.doAction(i)
            return
    raise RuntimeError("%s has no %s action" % (what, "/".join(names)))


def check_changes(template, container, controls):
    """A radio button pressed by the reader tells its check, and the group it makes of the
    condition disables the variable box; text typed into a box tells the text."""
    kids = children(container)
    variable = kids[min(i for i, c in enumerate(controls) if c["role"] == "ComboBox")]
    radio = kids[max(i for i, c in enumerate(controls) if c["role"] == "RadioButton")]
    box = kids[max(i for i, c in enumerate(controls) if c["role"] == "EditableText" and c["input"])]
    events.clear()
    press(radio, "the radio button")
    try:
        await_event("object:state-changed:checked", radio.name, "%s: %r told no check" % (template, radio.name))
        if not radio.getState().contains(pyatspi.STATE_CHECKED):
            fault("%s: %r was told checked but does not say so" % (template, radio.name))
        await_event("object:state-changed:enabled", variable.name, "%s: %r told no change of enabled" % (template, variable.name))
        if variable.getState().contains(pyatspi.STATE_ENABLED):
            fault("%s: %r was told disabled but says it is enabled" % (template, variable.name))
        focus_events.clear()
        press(box, "the name box", ("setfocus",))
        await_value(lambda: any(f.name == box.name for f in focus_events) or None,
                    "%s: the focus asked for did not reach %r" % (template, box.name))
        events.clear()
        subprocess.run(["xdotool", "type", "--delay", "50", "ab"], check=True)
        await_value(lambda: "ab" in box.queryText().getText(0, -1) or None, "%s: %r did not take the typed text" % (template, box.name))
        await_event("object:text-changed:insert", box.name, "%s: %r told no inserted text" % (template, box.name))
        print("%s: the check of %r, the disabled %r and the text of %r were told" % (template, radio.name, variable.name, box.name),
              flush=True)
    except TimeoutError as error:
        fault(str(error))


def walk(template, window, controls, tab=True):
    try:
        container = await_value(lambda: find_container(window, controls), "%s: its controls were not found" % template)
    except TimeoutError:
        shown = ", ".join("%s %r" % (k.getRoleName(), k.name) for k in children(window))
        raise TimeoutError("%s: its %d controls were not found; the dialog holds: %s" % (template, len(controls), shown))
    check_controls(template, container, controls)
    if tab:
        follow_tab(template, window, container, controls)
    return container


def named_button(container, name):
    return next(k for k in children(container) if k.getRole() == pyatspi.ROLE_PUSH_BUTTON and k.name == name)


def close(app, window, template):
    key("Escape")
    try:
        await_value(lambda: window not in dialogs(app) or None, "%s did not close on Escape" % template)
    except TimeoutError as error:
        fault(str(error))


def newest_dialog(app, known):
    return await_value(lambda: next((d for d in dialogs(app) if d not in known), None), "no dialog opened")


def check_list(template, container, controls):
    """The list reads its lines by their texts; a line chosen with the arrow keys is told selected."""
    lists = [k for k in children(container) if k.getRole() == pyatspi.ROLE_LIST]
    if not lists or not lists[0].childCount:
        fault("%s: the list shows no line" % template)
        return
    lines = children(lists[0])
    if any(line.getRole() != pyatspi.ROLE_LIST_ITEM or not line.name for line in lines):
        fault("%s: the list's lines are %s" % (template, [(line.getRoleName(), line.name) for line in lines]))
        return
    focus_events.clear()
    press(lists[0], "the list", ("setfocus",))
    events.clear()
    try:
        await_value(lambda: focus_events or None, "%s: the focus asked for did not reach the list" % template)
        key("Down")
        await_value(lambda: any(line.getState().contains(pyatspi.STATE_SELECTED) for line in children(lists[0])) or None,
                    "%s: Down selected no line" % template)
        await_event("object:state-changed:selected", lines[0].name, "%s: %r was not told selected" % (template, lines[0].name))
        print("%s: the list's %d line(s) read, %r told selected" % (template, len(lines), lines[0].name), flush=True)
    except TimeoutError as error:
        fault(str(error))


def main():
    expectations_path, demo, samples, language = sys.argv[1:5]
    templates = json.load(open(expectations_path))[language]
    try:
        pyatspi.Registry.getDesktop(0).childCount
    except Exception as error:
        print("the accessibility bus does not answer: %s" % error)
        return 77
    pyatspi.Registry.registerEventListener(on_focus, "object:state-changed:focused")
    pyatspi.Registry.registerEventListener(on_event, "object:state-changed:checked", "object:state-changed:enabled", "object:state-changed:selected",
                                         "object:text-changed")
    environment = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", LANG=language_locale(language),
                       LC_ALL="", LC_MESSAGES="")
    environment.pop("QT_QPA_PLATFORM", None)
    process = subprocess.Popen([demo, "--samples", samples], env=environment, stdout=subprocess.DEVNULL)
    try:
        app = await_value(lambda: find_application(process.pid), "the demo did not show on the bus")
        main_window = await_value(lambda: next((w for w in children(app) if w.getRole() == pyatspi.ROLE_FRAME), None),
                                  "the demo's main window was not found")
        buttons = await_value(lambda: [b for b in pyatspi.findAllDescendants(main_window, lambda a: a.getRole() == pyatspi.ROLE_PUSH_BUTTON)
                                       ] or None, "the main window's buttons were not found")
        subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--pid", str(process.pid), "windowactivate", "--sync"],
                       check=False, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        choose, simple, condition, properties = buttons[:4]

        press(choose, "the choose button")
        filter_list = newest_dialog(app, [])
        container = walk("10501", filter_list, templates["10501"])
        check_list("10501", container, templates["10501"])
        press(named_button(container, templates["10501"][3]["name"]), "the New button")
        editor = newest_dialog(app, [filter_list])
        # The editor opened from the list is a window of its own: read, Tab round, closed by Cancel.
        container = walk("10500", editor, templates["10500"])
        press(named_button(container, templates["10500"][5]["name"]), "the editor's Cancel button")
        await_value(lambda: editor not in dialogs(app) or None, "10500 did not close by its Cancel button")
        close(app, filter_list, "10501")

        press(simple, "the simple filter button")
        dialog = newest_dialog(app, [])
        walk("10504", dialog, templates["10504"])
        close(app, dialog, "10504")

        press(condition, "the condition button")
        dialog = newest_dialog(app, [])
        container = walk("10505", dialog, templates["10505"])
        check_changes("10505", container, templates["10505"])
        close(app, dialog, "10505")

        press(properties, "the properties button")
        sheet = newest_dialog(app, [])
        walk("10502", sheet, templates["10502"])
        tabs = await_value(lambda: pyatspi.findDescendant(sheet, lambda a: a.getRole() == pyatspi.ROLE_PAGE_TAB_LIST),
                           "the sheet's tabs were not found")
        press(tabs.getChildAtIndex(1), "the second tab")
        walk("10503", sheet, templates["10503"])
        close(app, sheet, "sheet")
    except (TimeoutError, RuntimeError, StopIteration) as error:
        fault(str(error) or type(error).__name__)
    finally:
        process.terminate()
        try:
            process.wait(timeout=30)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()
    return 1 if faults else 0


def language_locale(language):
    return "de_CH.UTF-8" if language == "2055" else "fr_FR.UTF-8"


if __name__ == "__main__":
    sys.exit(main())
