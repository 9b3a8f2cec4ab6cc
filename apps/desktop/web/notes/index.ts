import './collaboration/deviceCopies'
export { NoteEditor, type NoteEditorProps } from './editor/NoteEditor'
export type {
  CollaborationConfig,
  CollaborationRoomOptions,
  CollaborationStatus,
  CollaborationUser,
} from './collaboration/roomOptions'
export {
  aiNotesRoom,
  notesDocumentName,
  personalNotesRoom,
  proNotesRoom,
  roomOptionsFor,
} from './collaboration/noteRooms'
export { countImagesWithoutAltText } from './images/altTextImages'
export { katexOptions } from './math/mathematics'
export { insertPlainText } from './editor/insertPlainText'
