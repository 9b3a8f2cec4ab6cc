// A stand-in for the desktop host's script bridge, for tests: it keeps store files and
// secrets in memory and answers window, opener and event commands like the host does.
import { hostBridgeGlobalNames } from '../globalNames'
import type { HostBridge, HostEvent } from '../hostBridge'

type Args = Record<string, unknown>
type Handler = (event: HostEvent) => void

export interface FakeHostBridge extends HostBridge {
  /** Every command called, in order. */
  readonly calls: { command: string; args: Args | undefined }[]
  /** Store files by path, as the host would keep them on disk. */
  readonly files: Map<string, Map<string, unknown>>
  readonly secrets: Map<string, string>
  /** When false, every secrets command rejects as on a system without a secret store. */
  secretsAvailable: boolean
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

  function secretsCommand(): void {
    if (!bridge.secretsAvailable) throw 'Secret storage is not available'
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
    'plugin:secrets|get': (args) => {
      secretsCommand()
      return bridge.secrets.get(args.name as string) ?? null
    },
    'plugin:secrets|set': (args) => {
      secretsCommand()
      bridge.secrets.set(args.name as string, args.value as string)
      return null
    },
    'plugin:secrets|delete': (args) => {
      secretsCommand()
      bridge.secrets.delete(args.name as string)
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
    uninstall() {
      delete (window as unknown as Record<string, unknown>)[globalName]
    },
  }
  commands['plugin:event|listen'] = () => null
  Object.defineProperty(window, globalName, { value: bridge, configurable: true, writable: false })
  return bridge
}
