export { PanelPicker, type PanelPickerProps } from './PanelPicker'
