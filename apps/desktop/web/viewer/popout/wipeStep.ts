import { popoutWindowsStep, registerBackgroundWipeStep } from '../../core/auth'
import { closeAllPopoutWindows } from './popoutWindows'

// Signing out closes every pop-out.
registerBackgroundWipeStep(popoutWindowsStep, closeAllPopoutWindows, 'Failed to close pop-out windows')
