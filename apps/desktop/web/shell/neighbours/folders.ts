// The folders subsystem, as the shell uses it (stand-ins until it lands).
export { CreateFolderDialogStandIn as CreateFolderDialog } from './standIns/CreateFolderDialogStandIn'
export { createFolderStandIn as createFolder } from './standIns/CreateFolderDialogStandIn'
