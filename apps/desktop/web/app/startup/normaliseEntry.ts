// Imported first by main.tsx: the router reads the address when its module loads.
import { normaliseEntryPath } from './entryPath'

normaliseEntryPath(window.location, window.history)
