// A stand-in for the desktop host's script bridge, for tests: it keeps store files and
// secrets in memory and answers window, opener and event commands like the host does.
// One bridge is one run of the host: a fresh copy of a module is another window of it.
import { hostBridgeGlobalNames } from '../globalNames'
import type { HostBridge, HostEvent } from '../hostBridge'

type Args = Record<string, unknown>
type Handler = (event: HostEvent) => void

export interface FakeHostBridge extends HostBridge {
  /** Every command called, in order. */
  readonly calls: { command: string; args: Args | undefined }[]
  /** Store files by path, as the host would keep them on disk. */
  readonly files: Map<string, Map<string, unknown>>
  /** The system's secret store, which outlives the run. */
  readonly secrets: Map<string, string>
  /** The secrets the host keeps in its memory for this run, each marked whether it lasts. */
  readonly runSecrets: Map<string, { value: string; lasting: boolean }>
  /** When false, the secret store answers nothing, as on a system without one. */
  secretsAvailable: boolean
  /** The calling window; a pop-out's label begins with "panel-". */
  label: string
  maximized: boolean
  decorated: boolean
  /** Commands that reject with the given host text. */
  readonly failures: Map<string, string>
  /** What the next save dialogs answer, in turn: a chosen path, or null for a cancel. */
  readonly saveAnswers: (string | null)[]
  /** Files written through the file plugin, by path (the Base64 text as sent). */
  readonly writtenFiles: Map<string, string>
  /** The windows the host has, by label. */
  readonly windows: string[]
  /** Events emitted from this window (emit, emit_to, popout_emit), as the host got them. */
  readonly emitted: { event: string; target: string; payload: unknown }[]
  /** Raises a host event to this window's listeners. */
  raise(event: string, payload: unknown): void
  /** The host ends and starts again: what it kept in memory is gone. */
  restart(): void
  uninstall(): void
}

export function installFakeHostBridge(label = 'main', globalName: string = hostBridgeGlobalNames[0]): FakeHostBridge {
  const listeners = new Map<number, { event: string; handler: Handler }>()
  const openStores = new Map<number, string>()
  let nextId = 1
  let nextEventId = 1

  function storeFile(args: Args): Map<string, unknown> {
    const path = openStores.get(args.rid as number)
    if (path === undefined) throw 'Store resource not found'
    return bridge.files.get(path) ?? new Map<string, unknown>()
  }

  function secretStore(): Map<string, string> {
    if (!bridge.secretsAvailable) throw 'Secret storage is not available'
    return bridge.secrets
  }

  const commands: Record<string, (args: Args) => unknown> = {
    'plugin:store|load': (args) => {
      const path = args.path as string
      if (!bridge.files.has(path)) bridge.files.set(path, new Map())
      const rid = nextId++
      openStores.set(rid, path)
      return rid
    },
    'plugin:store|get_store': (args) => {
      for (const [rid, path] of openStores) if (path === args.path) return rid
      return null
    },
    'plugin:store|get': (args) => {
      const file = storeFile(args)
      const key = args.key as string
      return file.has(key) ? [file.get(key), true] : [null, false]
    },
    'plugin:store|set': (args) => void storeFile(args).set(args.key as string, args.value),
    'plugin:store|has': (args) => storeFile(args).has(args.key as string),
    'plugin:store|delete': (args) => storeFile(args).delete(args.key as string),
    'plugin:store|clear': (args) => void storeFile(args).clear(),
    'plugin:store|reset': (args) => void storeFile(args).clear(),
    'plugin:store|keys': (args) => [...storeFile(args).keys()],
    'plugin:store|values': (args) => [...storeFile(args).values()],
    'plugin:store|entries': (args) => [...storeFile(args).entries()],
    'plugin:store|length': (args) => storeFile(args).size,
    'plugin:store|reload': () => null,
    'plugin:store|save': () => null,
    // The host's secrets: kept for the run, and lasting ones in the secret store too.
    'plugin:secrets|get': (args) => {
      const name = args.name as string
      const kept = bridge.runSecrets.get(name)
      if (kept) return kept.value
      const stored = secretStore().get(name)
      if (stored === undefined) return null
      bridge.runSecrets.set(name, { value: stored, lasting: true })
      return stored
    },
    'plugin:secrets|set': (args) => {
      if (bridge.label.startsWith('panel-')) throw `plugin:secrets|set not allowed on window '${bridge.label}'`
      const name = args.name as string
      const value = args.value as string
      const lasting = bridge.secretsAvailable && args.lasting !== false
      bridge.runSecrets.set(name, { value, lasting })
      if (lasting) bridge.secrets.set(name, value)
      else if (bridge.secretsAvailable) bridge.secrets.delete(name)
      return lasting
    },
    'plugin:secrets|replace': (args) => {
      const name = args.name as string
      const kept = bridge.runSecrets.get(name)
      if (!kept) return false
      kept.value = args.value as string
      if (kept.lasting && bridge.secretsAvailable) bridge.secrets.set(name, kept.value)
      return true
    },
    'plugin:secrets|delete': (args) => {
      bridge.runSecrets.delete(args.name as string)
      secretStore().delete(args.name as string)
      return null
    },
    'plugin:window|minimize': () => null,
    'plugin:window|close': () => null,
    'plugin:window|destroy': (args) => {
      const at = bridge.windows.indexOf(args.label as string)
      if (at >= 0) bridge.windows.splice(at, 1)
    },
    'plugin:window|set_focus': () => null,
    'plugin:window|get_all_windows': () => [...bridge.windows],
    'plugin:webview|create_webview_window': (args) => {
      const label = (args.options as { label: string }).label
      if (bridge.windows.includes(label)) throw `a window labelled '${label}' already exists`
      bridge.windows.push(label)
      return null
    },
    // The host's relay: only a pop-out may send, and its own label goes with the payload.
    popout_emit: (args) => {
      if (!bridge.label.startsWith('panel-'))
        throw `popout_emit rejected: caller '${bridge.label}' is not a pop-out window`
      bridge.emitted.push({
        event: args.event as string,
        target: 'main',
        payload: { ...(args.payload as object), sourceLabel: bridge.label },
      })
      return null
    },
    'plugin:window|toggle_maximize': () => {
      bridge.maximized = !bridge.maximized
      return null
    },
    'plugin:window|is_maximized': () => bridge.maximized,
    'plugin:window|is_decorated': () => bridge.decorated,
    'plugin:opener|open_url': () => null,
    'plugin:dialog|save': () => (bridge.saveAnswers.length > 0 ? bridge.saveAnswers.shift() : null),
    'plugin:fs|write_file': (args) => void bridge.writtenFiles.set(args.path as string, args.data as string),
    'plugin:event|emit': (args) =>
      void bridge.emitted.push({ event: args.event as string, target: '*', payload: args.payload }),
    'plugin:event|emit_to': (args) =>
      void bridge.emitted.push({ event: args.event as string, target: args.target as string, payload: args.payload }),
    'plugin:event|unlisten': (args) => void listeners.delete(args.eventId as number),
  }

  const bridge: FakeHostBridge = {
    label,
    calls: [],
    files: new Map(),
    secrets: new Map(),
    runSecrets: new Map(),
    secretsAvailable: true,
    maximized: false,
    decorated: false,
    failures: new Map(),
    saveAnswers: [],
    writtenFiles: new Map(),
    windows: [label],
    emitted: [],
    async invoke(command, args) {
      bridge.calls.push({ command, args })
      const failure = bridge.failures.get(command)
      if (failure !== undefined) throw failure
      const run = commands[command]
      if (run === undefined) throw `Command ${command} not found`
      return run(args ?? {}) ?? null
    },
    async listen(event, handler) {
      const eventId = nextId++
      await bridge.invoke('plugin:event|listen', { event, handler: eventId })
      listeners.set(eventId, { event, handler })
      return () => void bridge.invoke('plugin:event|unlisten', { event, eventId })
    },
    raise(event, payload) {
      const id = nextEventId++
      for (const listener of [...listeners.values()]) {
        if (listener.event === event) listener.handler({ event, id, payload })
      }
    },
    restart() {
      bridge.runSecrets.clear()
    },
    uninstall() {
      delete (window as unknown as Record<string, unknown>)[globalName]
    },
  }
  commands['plugin:event|listen'] = () => null
  Object.defineProperty(window, globalName, { value: bridge, configurable: true, writable: false })
  return bridge
}
