"""Drives the application through the accessibility bus alone, finding every control by its role
and its accessible name, as a screen reader user would: write a prompt, choose a style from the
list, create, wait for the announced result, save it, and find it again among the projects.
Also prints, for each screen on the way, what an assistive technology finds there.
Started by atspi_journey.sh; with --walk-only it stops after the figures of the first screens."""

import glob
import os
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

APPLICATION = "Tolvane.Ai"
PROMPT = "a lighthouse on a cliff at dusk"
STYLE_INDEX = 2  # a style other than "None", chosen from the list by its place
TIMEOUT = 90.0

heard = []  # (role name, name) of every notification or alert that appeared


def log(message):
    print(message, flush=True)


def fail(message):
    log("FAIL: " + message)
    sys.exit(1)


def states(obj):
    try:
        return obj.getState()
    except Exception:
        return None


def is_showing(obj):
    state = states(obj)
    return state is not None and state.contains(pyatspi.STATE_SHOWING) and state.contains(pyatspi.STATE_VISIBLE)


def children(obj):
    try:
        return [child for child in obj if child is not None]
    except Exception:
        return []  # gone meanwhile


def showing_objects(root):
    """Every object a screen reader can reach on screen, depth first."""
    stack = [root]
    while stack:
        obj = stack.pop()
        yield obj
        for child in reversed(children(obj)):
            if is_showing(child):
                stack.append(child)


def action_names(obj):
    try:
        action = obj.queryAction()
    except NotImplementedError:
        return []
    except Exception:
        return []
    return [action.getName(index) for index in range(action.nActions)]


def press(obj, name="Press"):
    action = obj.queryAction()
    for index in range(action.nActions):
        if action.getName(index) == name:
            action.doAction(index)
            return
    fail("%s %r offers no %s action (it offers %s)" % (obj.getRoleName(), obj.name, name, action_names(obj)))


def wait_for(description, probe, timeout=TIMEOUT):
    deadline = time.monotonic() + timeout
    context = GLib.MainContext.default()
    while time.monotonic() < deadline:
        found = probe()
        if found:
            return found
        # Events (announcements) arrive while waiting.
        end = time.monotonic() + 0.2
        while time.monotonic() < end:
            context.iteration(False)
            time.sleep(0.01)
    fail("gave up waiting for " + description)


def find(app, role, name=None, starts=None, contains=None):
    def probe():
        for obj in showing_objects(app):
            try:
                if obj.getRole() != role:
                    continue
            except GLib.GError:
                continue
            label = obj.name or ""
            if name is not None and label != name:
                continue
            if starts is not None and not label.startswith(starts):
                continue
            if contains is not None and contains not in label:
                continue
            return obj
        return None

    return probe


def application():
    def probe():
        desktop = pyatspi.Registry.getDesktop(0)
        for app in children(desktop):
            if app.name == APPLICATION:
                return app
        return None

    return wait_for("the application on the accessibility bus", probe)


def figures(app, screen):
    """What a screen reader finds on the screen: controls, those without a name, list items."""
    time.sleep(1.0)  # what was closing has gone
    interactive = unnamed = items = named_items = 0
    missing = []
    for obj in showing_objects(app):
        try:
            role = obj.getRole()
        except GLib.GError:
            continue  # gone while walking
        state = states(obj)
        actions = [a for a in action_names(obj) if a != "SetFocus"]
        if state is not None and (state.contains(pyatspi.STATE_FOCUSABLE) or actions):
            interactive += 1
            if not (obj.name or "").strip():
                unnamed += 1
                missing.append(obj.getRoleName())
                if os.environ.get("ATSPI_VERBOSE"):
                    log("  without a name: %s in %s" % (obj.getRoleName(), obj.parent.name if obj.parent else "?"))
        if role in (pyatspi.ROLE_LIST, pyatspi.ROLE_PAGE_TAB_LIST, pyatspi.ROLE_LIST_BOX):
            for child in children(obj):
                if child.getRole() in (pyatspi.ROLE_LIST_ITEM, pyatspi.ROLE_PAGE_TAB):
                    items += 1
                    named_items += 1 if (child.name or "").strip() else 0
    log("walk %-10s interactive %3d, without a name %3d %s, list items %3d (named %3d)"
        % (screen, interactive, unnamed, sorted(missing), items, named_items))


def on_showing(event):
    if not event.detail1:
        return
    source = event.source
    role = source.getRole()
    if role in (pyatspi.ROLE_NOTIFICATION, pyatspi.ROLE_ALERT):
        heard.append((source.getRoleName(), source.name or ""))
        log("heard %s: %s" % (source.getRoleName(), source.name))


def keys(*names):
    """Keys as the user presses them, into the window (the figures of screens reached by keys)."""
    subprocess.run(["xdotool", "mousemove", "60", "20", "click", "1"], check=False)
    for name in names:
        subprocess.run(["xdotool", "key", name], check=False)
    time.sleep(2.0)


def walk_screens(app):
    """The figures of the screens the keyboard reaches, whatever their names."""
    wait_for("the create screen", find(app, pyatspi.ROLE_TEXT))
    figures(app, "create")
    for screen, shortcut in (("history", "ctrl+h"), ("settings", "ctrl+comma"), ("projects", "ctrl+f")):
        keys(shortcut)
        figures(app, screen)
        keys("Escape", "Escape")


def main():
    walk_only = "--walk-only" in sys.argv
    pyatspi.Registry.registerEventListener(on_showing, "object:state-changed:showing")
    app = application()
    log("found %s" % app.name)

    # The welcome tour comes first on a first start.
    start = wait_for("the welcome tour", find(app, pyatspi.ROLE_PUSH_BUTTON, name="Get Started"))
    figures(app, "welcome")
    press(start)

    if walk_only:
        walk_screens(app)
        return
    prompt = wait_for("the prompt field", find(app, pyatspi.ROLE_TEXT, name="Prompt"))
    figures(app, "create")
    if "500" not in (prompt.description or ""):
        fail("the prompt field does not tell its limit: %r" % prompt.description)
    prompt.queryEditableText().setTextContents(PROMPT)
    text = prompt.queryText()
    if text.getText(0, -1) != PROMPT:
        fail("the prompt reads %r" % text.getText(0, -1))

    styles = wait_for("the list of styles", find(app, pyatspi.ROLE_LIST, name="Styles"))
    choices = [child for child in children(styles) if child.getRole() == pyatspi.ROLE_LIST_ITEM]
    if len(choices) <= STYLE_INDEX:
        fail("the style list has %d items" % len(choices))
    style = choices[STYLE_INDEX]
    style_name = style.name
    press(style)
    wait_for("the style %r to be the chosen one" % style_name,
             lambda: states(styles.getChildAtIndex(style.getIndexInParent())).contains(pyatspi.STATE_SELECTED))
    log("chose the style %r" % style_name)

    create = wait_for("the Create button", find(app, pyatspi.ROLE_PUSH_BUTTON, starts="Create "))
    log("pressing %r" % create.name)
    heard.clear()
    press(create)
    ready = wait_for("the announced result",
                     lambda: next((name for role, name in heard if "ready" in name), None)
                     or (fail("an alert came instead: %r" % heard) if any(r == "alert" for r, _ in heard) else None))
    log("announced: %s" % ready)

    pages = wait_for("the pictures of the result", find(app, pyatspi.ROLE_PAGE_TAB_LIST, name="Pictures"))
    tabs = [child.name for child in children(pages)]
    log("result pictures: %s" % tabs)
    figures(app, "result")

    save = wait_for("the Save button", find(app, pyatspi.ROLE_PUSH_BUTTON, name="Save"))
    pictures = os.path.join(os.environ["HOME"], "Pictures", "Tolvane.Ai")
    saved = None
    for attempt in range(30):
        heard.clear()
        press(save)
        alert = wait_for("the answer to Save", find(app, pyatspi.ROLE_ALERT, name="Save"))
        message = alert.description or ""
        log("save answered: %s" % message)
        ok = wait_for("the alert's button", find(alert, pyatspi.ROLE_PUSH_BUTTON, name="OK"))
        press(ok)
        if "still loading" in message:
            time.sleep(1.0)
            continue
        if "saved" not in message:
            fail("saving failed: %s" % message)
        saved = wait_for("the saved picture in %s" % pictures, lambda: glob.glob(os.path.join(pictures, "*.png")))
        break
    if not saved:
        fail("the picture never finished loading")
    log("saved %s" % saved[0])

    close = wait_for("the result's Close button", find(app, pyatspi.ROLE_PUSH_BUTTON, name="Close"))
    press(close)
    projects_button = wait_for("the projects button", find(app, pyatspi.ROLE_PUSH_BUTTON, name="My projects"))
    press(projects_button)
    projects = wait_for("the projects list", find(app, pyatspi.ROLE_LIST, name="Projects"))
    figures(app, "projects")
    found = wait_for("the new project by its prompt",
                     lambda: next((child for child in children(projects)
                                   if child.getRole() == pyatspi.ROLE_LIST_ITEM and PROMPT in (child.name or "")), None))
    log("found the project %r" % found.name)
    log("PASS")


if __name__ == "__main__":
    main()
