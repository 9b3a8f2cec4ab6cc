// Uploads read real bytes: jsdom's Blob and File are not what Node's fetch sends, nor what
// the IndexedDB stand-in can clone, so these tests use Node's own.
import { Blob as NodeBlob, File as NodeFile } from 'node:buffer'

globalThis.Blob = NodeBlob as unknown as typeof Blob
globalThis.File = NodeFile as unknown as typeof File
